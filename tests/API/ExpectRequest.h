#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/backend/RecordedRequest.h"

namespace testsupport {

using QueryItems = std::vector<std::pair<std::string, std::string>>;
// For ExpectedRequest::query: the address has no query at all.
inline const QueryItems noQuery;

// What a test expects the backend to have received. Only what is given is checked; name the fields
// with designated initialisers.
struct ExpectedRequest {
    std::optional<std::string> method = {};
    std::optional<std::string> path = {};
    // The whole decoded query, in the order sent. An empty list (noQuery) means no "?" at all.
    std::optional<QueryItems> query = {};
    // Fields with exactly this value. An empty value also accepts a missing field: the loopback
    // server drops fields without a value, so it cannot tell the two apart.
    std::vector<std::pair<std::string, std::string>> headers = {};
    std::vector<std::string> presentHeaders = {};
    std::vector<std::string> absentHeaders = {};
    // The body as text, byte for byte.
    std::optional<std::string> body = {};
    // The body parsed as JSON (types count: false is not 0, "1" is not 1).
    std::optional<nlohmann::json> json = {};
};

// Failures name the caller's line, so a table-driven test shows which request was wrong.
inline void expectRequest(const std::optional<RecordedRequest>& sent, const ExpectedRequest& expected,
                          std::source_location where = std::source_location::current()) {
    const ::testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "expectRequest");
    if (!sent) {
        ADD_FAILURE() << "the backend recorded no such request";
        return;
    }
    const RecordedRequest& request = *sent;
    if (expected.method) {
        EXPECT_EQ(request.method, *expected.method) << request.target;
    }
    if (expected.path) {
        EXPECT_EQ(request.path, *expected.path) << request.target;
    }
    if (expected.query) {
        EXPECT_EQ(request.query, *expected.query) << request.target;
        if (expected.query->empty()) {
            EXPECT_FALSE(request.hasQuery()) << request.target;
        }
    }
    for (const auto& [name, value] : expected.headers) {
        if (value.empty()) {
            EXPECT_EQ(request.header(name).value_or(""), "") << name;
        } else {
            EXPECT_EQ(request.header(name), value) << name;
        }
    }
    for (const auto& name : expected.presentHeaders) {
        EXPECT_TRUE(request.header(name)) << name;
    }
    for (const auto& name : expected.absentHeaders) {
        EXPECT_FALSE(request.header(name)) << name << ": " << request.header(name).value_or("");
    }
    if (expected.body) {
        EXPECT_EQ(request.body, *expected.body);
    }
    if (expected.json) {
        const auto parsed = nlohmann::json::parse(request.body, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "the body is no JSON: " << request.body;
        EXPECT_EQ(parsed, *expected.json);
    }
}

inline void expectRequest(const RecordedRequest& sent, const ExpectedRequest& expected,
                          std::source_location where = std::source_location::current()) {
    expectRequest(std::optional<RecordedRequest>(sent), expected, where);
}

}  // namespace testsupport
