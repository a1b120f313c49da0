/*
 * Checks how JSON bodies arriving on a stream become typed payloads taken from one member of the
 * top-level object. A source publisher delivers its texts inline, the decoding publisher turns
 * each into a value or a failure, and a collector records what came out for the assertions. The
 * member is found by name or, without a name, as the first one. A name given once stays on the
 * decoder, so tests that need a clean start create their own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseKit/PayloadDecoding.h"

namespace {

using basekit::Bytes;
using basekit::DecodingError;
using basekit::JSONDecoder;
using basekit::toBytes;

// Smallest keyed record: the static decode function is what the decoder calls for each array
// element, and equality lets whole lists be compared.
struct Section {
    std::string title;
    static Section decode(const basekit::Decoder& decoder) {
        return Section{decoder.container().decode<std::string>("title")};
    }
    bool operator==(const Section&) const = default;
};

// Carries a date, so that decoding it exercises the date strategy of the decoder in use.
struct Stamp {
    std::chrono::sys_seconds createdAt;
    static Stamp decode(const basekit::Decoder& decoder) {
        return Stamp{decoder.container().decode<std::chrono::sys_seconds>("createdAt")};
    }
};

// Everything a stream delivered, collected synchronously (the sources below deliver inline).
template <class T>
struct Collected {
    std::vector<T> values;
    bool finished = false;
    std::exception_ptr failure;
};

template <class T>
Collected<T> collect(const unaflow::Publisher<T, std::exception_ptr>& publisher) {
    Collected<T> result;
    // The callbacks write into a local by reference, so everything must arrive before this
    // function returns. A source that delivered later would write to a dead object.
    auto subscription = publisher.sink([&](T value) { result.values.push_back(std::move(value)); },
                                       [&](std::optional<std::exception_ptr> failure) {
                                           result.finished = true;
                                           // Completion carries nothing on success and the
                                           // exception on failure; values received earlier are
                                           // kept in both cases.
                                           if (failure) result.failure = *failure;
                                       });
    return result;
}

// Rethrows the stored exception to learn its type. A null pointer and an exception of another type
// both give nullopt, so this alone does not tell success from a foreign failure.
std::optional<DecodingError::Kind> failureKind(const std::exception_ptr& failure) {
    if (!failure) return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const DecodingError& error) {
        return error.kind();
    } catch (...) {
        return std::nullopt;
    }
}

unaflow::Publisher<Bytes> bodies(std::vector<std::string> texts) {
    // The texts are captured by copy, so the publisher does not depend on the caller's list and
    // can be subscribed to after this function has returned.
    return unaflow::Publisher<Bytes>::create([texts](auto sink) {
        for (const auto& text : texts) sink->receive(toBytes(text));
        sink->receiveCompletion(std::nullopt);
        // Everything has been delivered by now, so there is nothing left to cancel.
        return unaflow::Cancellable();
    });
}

// One row per answer body: what the payload decoding makes of it.
TEST(PayloadDecoding, unwrapsTheNamedMember) {
    struct Case {
        const char* name;
        const char* body;
        const char* unwrapBy;
        std::vector<Section> expected;
        std::optional<DecodingError::Kind> failure;
        std::string failingKey;
    };
    // The failure kinds are kept apart: a missing member is keyNotFound, a null one valueNotFound,
    // and one of another shape typeMismatch. Text that is not JSON and an object without a first
    // member are both dataCorrupted. An empty failingKey means the key is not checked.
    const std::vector<Case> cases = {
        {"named member holding an array", R"({"sections": [{"title": "A"}, {"title": "B"}]})", "sections",
         {{"A"}, {"B"}}, std::nullopt, ""},
        {"other members ignored whatever they hold", R"({"meta": [1, "x", null], "sections": []})", "sections", {}, std::nullopt, ""},
        {"empty object", "{}", "sections", {}, DecodingError::Kind::keyNotFound, "sections"},
        {"top-level array", R"([{"title": "A"}])", "sections", {}, DecodingError::Kind::typeMismatch, ""},
        {"member of another shape", R"({"sections": {"title": "A"}})", "sections", {}, DecodingError::Kind::typeMismatch, ""},
        {"null member", R"({"sections": null})", "sections", {}, DecodingError::Kind::valueNotFound, ""},
        {"not JSON", "sections", "sections", {}, DecodingError::Kind::dataCorrupted, ""},
        {"no name: the first member", R"({"sections": [{"title": "A"}]})", "", {{"A"}}, std::nullopt, ""},
        {"no name, no member", "{}", "", {}, DecodingError::Kind::dataCorrupted, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new decoder for each row, because the unwrap name stays on it and would leak into the
        // rows without a name.
        auto decoder = std::make_shared<JSONDecoder>();
        const auto result = collect(basekit::decode<std::vector<Section>>(bodies({c.body}), decoder, c.unwrapBy));
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(failureKind(result.failure), c.failure);
        if (!c.failure) {
            // Has to stop the test on a mismatch, since front() on an empty list is undefined.
            ASSERT_EQ(result.values.size(), 1u);
            EXPECT_EQ(result.values.front(), c.expected);
        } else {
            EXPECT_TRUE(result.values.empty());
        }
        if (!c.failingKey.empty()) {
            try {
                // Rows with a failingKey also expect a failure, so there is an exception to
                // rethrow and its key can be read.
                std::rethrow_exception(result.failure);
            } catch (const DecodingError& error) {
                EXPECT_EQ(error.key(), c.failingKey);
            }
        }
    }
}

TEST(PayloadDecoding, unwrapsAScalarWithoutAName) {
    const auto result = collect(basekit::decodeUnwrap<int>(bodies({R"({"count": 5})"})));
    EXPECT_EQ(result.values, std::vector<int>{5});
    EXPECT_FALSE(result.failure);
}

TEST(PayloadDecoding, theNameStaysOnTheSharedDecoder) {
    auto decoder = std::make_shared<JSONDecoder>();
    const auto first = basekit::decode<int>(bodies({R"({"a": 1, "plugins": 2})"}), decoder, "plugins");
    // No name is given here, yet the result is 3 from plugins and not 1 from the first member: the
    // name set by the line above is still on the shared decoder.
    const auto second = basekit::decodeUnwrap<int>(bodies({R"({"a": 1, "plugins": 3})"}), decoder);
    EXPECT_EQ(collect(first).values, std::vector<int>{2});
    EXPECT_EQ(collect(second).values, std::vector<int>{3});
}

TEST(PayloadDecoding, eachBodyYieldsOnePayloadAndAFailureEndsTheStream) {
    auto decoder = std::make_shared<JSONDecoder>();
    const auto result = collect(
        basekit::decode<int>(bodies({R"({"n": 1})", R"({"n": "x"})", R"({"n": 3})"}), decoder, "n"));
    // The second body holds a string where an int is wanted. That ends the stream, so the 1
    // already delivered stays and the 3 never comes.
    EXPECT_EQ(result.values, std::vector<int>{1});
    EXPECT_EQ(failureKind(result.failure), DecodingError::Kind::typeMismatch);
}

TEST(PayloadDecoding, upstreamFailurePassesThroughUnchanged) {
    // A type unrelated to DecodingError, so catching it again proves that the failure was not
    // wrapped or translated on the way.
    struct TransportError : std::runtime_error {
        TransportError() : std::runtime_error("offline") {}
    };
    const auto upstream = unaflow::Publisher<Bytes>::fail(std::make_exception_ptr(TransportError()));
    const auto result = collect(basekit::decode<int>(upstream, "n"));
    ASSERT_TRUE(result.failure);
    EXPECT_THROW(std::rethrow_exception(result.failure), TransportError);
}

TEST(PayloadDecoding, byteFormsReadStrictISO8601Dates) {
    // No decoder is passed, so the date form is the one this overload sets up itself. The expected
    // count is in seconds since 1970: 1704153600 for midnight of that day plus 11045 for 03:04:05.
    const auto good = collect(basekit::decode<Stamp>(bodies({R"({"stamp": {"createdAt": "2024-01-02T03:04:05Z"}})"}), "stamp"));
    ASSERT_EQ(good.values.size(), 1u);
    EXPECT_EQ(good.values.front().createdAt.time_since_epoch().count(), 1704164645);
    const auto fractional =
        collect(basekit::decode<Stamp>(bodies({R"({"stamp": {"createdAt": "2024-01-02T03:04:05.250Z"}})"}), "stamp"));
    // Fractions of a second are refused, not rounded away.
    EXPECT_EQ(failureKind(fractional.failure), DecodingError::Kind::dataCorrupted);
}

TEST(PayloadDecoding, blockingFormForOneAnswer) {
    JSONDecoder decoder;
    decoder.dateDecodingStrategy = basekit::DateDecodingStrategy::iso8601;
    EXPECT_EQ(basekit::decodePayload<std::string>(decoder, toBytes(R"({"meta": 1, "user": "ada"})"), "user"), "ada");
    // Without a name the first member is taken; it is a number and not a string, so the call
    // throws in place of returning a default.
    EXPECT_THROW((void)basekit::decodePayload<std::string>(decoder, toBytes(R"({"meta": 1})"), ""), DecodingError);
}

}  // namespace
