/*
 * Tests values that live in memory and are mirrored to a key in a storage, together with two
 * storages and the wrappers that change how a field is compared or hashed. A StorableValue reads
 * its key once when it is built, and later writes go to memory and then to the storage. The
 * central rule is that bytes which could not be loaded are copied aside before the first write
 * replaces them. The in-memory storage can be switched off to act like a locked keyring, and the
 * order of those switches decides what each test proves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseKit/EquatableNoop.h"
#include "BaseKit/HashableNoop.h"
#include "BaseKit/Hashing.h"
#include "BaseKit/InMemorySafetyStorage.h"
#include "BaseKit/InMemoryUserDefaults.h"
#include "BaseKit/StorableValue.h"
#include "BaseKit/StorageUnavailableError.h"
#include "BaseKit/UserDefaultsStorage.h"

namespace {

using basekit::Bytes;
using basekit::InMemorySafetyStorage;
using basekit::StorableValue;
using basekit::toBytes;
using basekit::toString;

struct User {
    std::string name;
    int plugins = 0;
    bool operator==(const User&) const = default;

    template <class Json>
    friend void to_json(Json& json, const User& user) {
        json = Json::object();
        json["name"] = user.name;
        json["plugins"] = user.plugins;
    }
    // Both members are required, so an object without plugins fails to decode. The test with
    // undecodable bytes relies on this.
    static User decode(const basekit::Decoder& decoder) {
        const auto container = decoder.container();
        return User{container.decode<std::string>("name"), container.decode<int>("plugins")};
    }
};

enum class StorageKey { user };
// Gives the enum key the same text as the plain key, so a value written through StorageKey::user
// can be reloaded under "user".
constexpr std::string_view rawValue(StorageKey) { return "user"; }

// Each call builds a new defaults object, so tests share no entries.
std::shared_ptr<basekit::UserDefaultsStorage> userDefaultsStorage() {
    return std::make_shared<basekit::UserDefaultsStorage>(std::make_shared<basekit::InMemoryUserDefaults>());
}

TEST(StorableValue, emptyStoreGivesAndStoresTheDefault) {
    const auto storage = std::make_shared<InMemorySafetyStorage>();
    const StorableValue<User> user("user", User{"guest", 0}, storage);
    EXPECT_EQ(user.wrappedValue(), (User{"guest", 0}));
    EXPECT_EQ(user.loadStatus(), StorableValue<User>::LoadStatus::absent);
    // Nothing but construction has happened, so these bytes show that building the value already
    // wrote the default.
    EXPECT_EQ(toString(*storage->loadData("user")), R"({"name":"guest","plugins":0})");
}

TEST(StorableValue, roundTripThroughEveryWriteForm) {
    const auto storage = userDefaultsStorage();
    {
        StorableValue<User> user(StorageKey::user, User{"guest", 0}, storage);
        user.setWrappedValue(User{"ada", 1});
        // Starts from the 1 set just before, so plugins becomes 3; the reload below sees it only
        // if the in-place change was saved too.
        user.mutate([](User& value) { value.plugins += 2; });
    }
    // The default differs from what was saved, so a reload that fell back to it would be noticed.
    const StorableValue<User> reloaded("user", User{"guest", 0}, storage);
    EXPECT_EQ(reloaded.loadStatus(), StorableValue<User>::LoadStatus::loaded);
    EXPECT_EQ(reloaded.wrappedValue(), (User{"ada", 3}));
}

TEST(StorableValue, readsTheStorageOnceAndCopiesKeepTheirOwnValue) {
    const auto storage = std::make_shared<InMemorySafetyStorage>();
    StorableValue<int> first("count", 0, storage);
    StorableValue<int> second = first;
    // Changes the store behind both objects. The first still answers 0, because it does not read
    // the key again.
    storage->save(99, "count");
    EXPECT_EQ(first.wrappedValue(), 0);
    // Writing through one copy replaces the 99 in the store but leaves the other copy's value in
    // memory alone.
    second.setWrappedValue(5);
    EXPECT_EQ(first.wrappedValue(), 0);
    EXPECT_EQ(storage->load<int>("count"), 5);
}

// A locked keyring is not an empty one: the stored list must survive a start-up that cannot read it.
TEST(StorableValue, unavailableStorageNeverOverwritesStoredData) {
    const auto storage = std::make_shared<InMemorySafetyStorage>();
    const std::map<std::string, int> installed{{"glitch", 3}, {"fade", 1}};
    storage->save(installed, "allPluginsStorage");
    // Taken before the locked start, so that even a write of identical bytes would be noticed by
    // the later comparison.
    const int writesBefore = storage->writeCount();

    // The storage is off only while the value is built. It must be on again before the data is
    // read back, because loading throws while it is off.
    storage->setAvailable(false);
    const StorableValue<std::map<std::string, int>> plugins("allPluginsStorage", {}, storage);
    EXPECT_TRUE(plugins.wrappedValue().empty());
    EXPECT_EQ(plugins.loadStatus(), (StorableValue<std::map<std::string, int>>::LoadStatus::failed));

    storage->setAvailable(true);
    EXPECT_EQ(storage->writeCount(), writesBefore);
    EXPECT_EQ((storage->load<std::map<std::string, int>>("allPluginsStorage")), installed);
}

TEST(StorableValue, undecodableBytesAreKeptAndTheDefaultUsedInMemory) {
    const auto storage = std::make_shared<InMemorySafetyStorage>();
    storage->saveData(toBytes(R"({"name": "ada"})"), "user");
    const StorableValue<User> user("user", User{"guest", 0}, storage);
    EXPECT_EQ(user.wrappedValue(), (User{"guest", 0}));
    EXPECT_EQ(user.loadStatus(), StorableValue<User>::LoadStatus::failed);
    EXPECT_EQ(toString(*storage->loadData("user")), R"({"name": "ada"})");
}

// A storage that cannot keep the copies StorableValue sets aside (every other key works).
class NoCopiesStorage : public InMemorySafetyStorage {
public:
    void saveData(const Bytes& data, const std::string& key) override {
        // Matches the plain copy name and the numbered ones, so no copy can be kept under either
        // form.
        if (key.find(".unreadable") != std::string::npos) throw basekit::StorageUnavailableError("no room");
        InMemorySafetyStorage::saveData(data, key);
    }
};

// Bytes that did not load are never written over before a copy of them is kept beside them: for
// bytes this version cannot read (made here: random bytes, a newer layout, valid JSON of another
// type) and for a storage that could not answer at the start.
TEST(StorableValue, theFirstWriteAfterAFailedLoadKeepsTheOldBytesAside) {
    std::string random;
    // The fixed seed makes the bytes the same on every run. Unsigned arithmetic wraps at 32 bits,
    // and the top byte of the state is used: the first state is 1025555898, which gives byte 61.
    std::uint32_t state = 7;
    for (int i = 0; i < 512; ++i) {
        state = state * 1664525u + 1013904223u;
        random += static_cast<char>(state >> 24);
    }
    const std::vector<std::string> unreadable = {random, R"({"name": "ada", "plugins": "three"})",
                                                 R"({"version": 2, "user": {"name": "ada"}})", "[1, 2, 3]", ""};
    for (const auto& stored : unreadable) {
        // Shortened, so that the 512 random bytes do not flood the message.
        SCOPED_TRACE(stored.substr(0, 40));
        // The first round has a storage that answers with bytes that do not decode; the second has
        // one that cannot answer at all while the value is built. Both must end in the same
        // protection.
        for (const bool unavailableAtStart : {false, true}) {
            const auto storage = std::make_shared<InMemorySafetyStorage>();
            storage->saveData(toBytes(stored), "user");
            storage->setAvailable(!unavailableAtStart);
            StorableValue<User> user("user", User{"guest", 0}, storage);
            // Switched on before the write, since the copy has to be read from the storage and
            // saved to it.
            storage->setAvailable(true);
            EXPECT_EQ(user.loadStatus(), StorableValue<User>::LoadStatus::failed);
            // Until the old bytes are kept aside, the value counts as detached from its storage;
            // the first successful write changes that.
            EXPECT_FALSE(user.writesReachStorage());
            user.setWrappedValue(User{"bo", 1});
            EXPECT_TRUE(user.writesReachStorage());
            // The copy must equal the old bytes exactly, not a decoded and re-encoded form of
            // them.
            EXPECT_EQ(toString(*storage->loadData("user.unreadable")), stored);
            EXPECT_EQ(storage->load<User>("user"), (User{"bo", 1}));
        }
    }
}

TEST(StorableValue, keptAsideCopiesFindAFreeNameAndAreMadeOnceForAllCopies) {
    const auto storage = std::make_shared<InMemorySafetyStorage>();
    // Occupies the first copy name, so the next copy has to move on to the one ending in .2 and
    // leave this one intact.
    storage->saveData(toBytes("older copy"), "user.unreadable");
    storage->saveData(toBytes("{broken"), "user");
    StorableValue<User> first("user", User{"guest", 0}, storage);
    // Copied before any write, so both objects begin with the same failed load. The copy made by
    // the first write has to count for the second too, or the value just saved would be set aside
    // as .3.
    StorableValue<User> second = first;
    first.setWrappedValue(User{"ada", 1});
    second.setWrappedValue(User{"bo", 2});
    EXPECT_EQ(toString(*storage->loadData("user.unreadable")), "older copy");
    EXPECT_EQ(toString(*storage->loadData("user.unreadable.2")), "{broken");
    EXPECT_FALSE(storage->contains("user.unreadable.3"));
    EXPECT_EQ(storage->load<User>("user"), (User{"bo", 2}));
}

// No copy, no write: the unreadable bytes stay where they are while the storage cannot keep a copy
// or cannot answer at all, and the value lives in memory until it can.
TEST(StorableValue, withoutAKeptCopyTheOldBytesAreNeverWrittenOver) {
    const auto refusing = std::make_shared<NoCopiesStorage>();
    refusing->saveData(toBytes("{broken"), "user");
    StorableValue<User> user("user", User{"guest", 0}, refusing);
    user.setWrappedValue(User{"ada", 1});
    user.mutate([](User& value) { value.plugins = 5; });
    EXPECT_EQ(user.wrappedValue(), (User{"ada", 5}));
    // Both writes stayed in memory, because the copy that has to come first was refused each time.
    EXPECT_EQ(toString(*refusing->loadData("user")), "{broken");

    const auto locked = std::make_shared<InMemorySafetyStorage>();
    locked->saveData(toBytes(R"({"name":"kept","plugins":9})"), "user");
    locked->setAvailable(false);
    StorableValue<User> waiting("user", User{"guest", 0}, locked);
    // This write happens while the storage is off, so it changes only the value in memory.
    waiting.setWrappedValue(User{"ada", 1});
    locked->setAvailable(true);
    // Switching the storage on does not flush the waiting value; the stored user and the copy name
    // are untouched until the next write.
    EXPECT_EQ(locked->load<User>("user"), (User{"kept", 9}));
    EXPECT_FALSE(locked->contains("user.unreadable"));
    // Readable after all, once the keyring answers: still kept aside before the first write lands.
    waiting.setWrappedValue(User{"bo", 2});
    EXPECT_EQ(locked->load<User>("user.unreadable"), (User{"kept", 9}));
    EXPECT_EQ(locked->load<User>("user"), (User{"bo", 2}));

    // Nothing stored after all: nothing to keep, the write goes through.
    const auto empty = std::make_shared<InMemorySafetyStorage>();
    // Off during construction, so the value cannot know that the key is absent and has to find out
    // at its first write.
    empty->setAvailable(false);
    StorableValue<User> fresh("user", User{"guest", 0}, empty);
    empty->setAvailable(true);
    fresh.setWrappedValue(User{"ada", 1});
    EXPECT_EQ(empty->load<User>("user"), (User{"ada", 1}));
    EXPECT_FALSE(empty->contains("user.unreadable"));
}

TEST(StorableValue, failedSaveChangesMemoryAndLeavesTheStore) {
    const auto storage = std::make_shared<InMemorySafetyStorage>();
    StorableValue<double> ratio("ratio", 0.5, storage);
    // JSON has no form for NaN, so encoding fails before the storage is touched: memory takes the
    // new value and the store keeps 0.5.
    ratio.setWrappedValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(ratio.wrappedValue()));
    EXPECT_EQ(storage->load<double>("ratio"), 0.5);

    storage->setAvailable(false);
    // A storage that is off does not make the setter throw; callers see the new value and nothing
    // else.
    EXPECT_NO_THROW(ratio.setWrappedValue(0.75));
    EXPECT_EQ(ratio.wrappedValue(), 0.75);
}

TEST(StorableValue, equalityIgnoresTheStorage) {
    const StorableValue<int> a("key", 1, std::make_shared<InMemorySafetyStorage>());
    // Same key and value as above but another kind of storage, so equality can hold only if the
    // storage is left out. The key and the value each count, as the two changed copies show.
    const StorableValue<int> b("key", 1, userDefaultsStorage());
    EXPECT_EQ(a, b);
    StorableValue<int> c = a;
    c.setWrappedValue(2);
    EXPECT_NE(a, c);
    StorableValue<int> d = a;
    d.key = "other";
    EXPECT_NE(a, d);
}

TEST(UserDefaultsStorage, byteAndTextEntriesAreDifferentKinds) {
    const auto storage = userDefaultsStorage();
    // save encodes to JSON bytes even for a string, so the entry is readable by load and not by
    // loadString.
    storage->save(std::string("ada"), "bytes");
    EXPECT_EQ(storage->loadString("bytes"), std::nullopt);
    EXPECT_EQ(storage->load<std::string>("bytes"), "ada");

    storage->saveString("plain", "text");
    EXPECT_EQ(storage->loadString("text"), "plain");
    // A text entry is no byte entry: load reports it as absent instead of trying to decode it.
    EXPECT_EQ(storage->load<std::string>("text"), std::nullopt);

    // Saving nullopt removes the entry.
    storage->saveString(std::nullopt, "text");
    EXPECT_EQ(storage->load<std::string>("text"), std::nullopt);
    EXPECT_EQ(storage->loadString("text"), std::nullopt);

    storage->remove("bytes");
    EXPECT_EQ(storage->loadData("bytes"), std::nullopt);
    EXPECT_EQ(storage->load<int>("missing"), std::nullopt);
}

TEST(UserDefaultsStorage, undecodableAndUnencodableValuesAreReported) {
    const auto storage = userDefaultsStorage();
    storage->saveData(toBytes("[1, 2]"), "user");
    // Stored but undecodable data throws, unlike a missing key, which gives nullopt. StorableValue
    // needs that difference to tell failed from absent.
    EXPECT_THROW((void)storage->load<User>("user"), basekit::DecodingError);
    EXPECT_THROW(storage->save(std::numeric_limits<double>::infinity(), "ratio"), basekit::EncodingError);
    // Encoding comes before storing, so the refused value leaves no entry behind.
    EXPECT_EQ(storage->loadData("ratio"), std::nullopt);
}

TEST(InMemorySafetyStorage, absentAndUnavailableAreDifferentAnswers) {
    InMemorySafetyStorage storage;
    EXPECT_EQ(storage.loadData("user"), std::nullopt);
    storage.setAvailable(false);
    // While the storage is off, even a missing key must throw. Answering nullopt would look like
    // an empty store and invite a default to be written over real data.
    EXPECT_THROW((void)storage.loadData("user"), basekit::StorageUnavailableError);
    EXPECT_THROW((void)storage.loadString("user"), basekit::StorageUnavailableError);
    EXPECT_THROW(storage.remove("user"), basekit::StorageUnavailableError);
}

// Records that wrap one field to change how they compare and hash.
struct WithStore {
    int value = 0;
    // Takes part in the defaulted comparison but counts as equal whatever it holds, so only value
    // decides.
    basekit::EquatableNoop<std::shared_ptr<int>> store;
    bool operator==(const WithStore&) const = default;
};

struct WithNote {
    int value = 0;
    // The reverse kind of wrapper: it is compared by content but adds nothing to the hash that
    // depends on that content.
    basekit::HashableNoop<std::string> note;
    bool operator==(const WithNote&) const = default;
    std::size_t hash() const {
        // The seed is passed through both calls, so each field is mixed into the result of the one
        // before.
        std::size_t seed = 0;
        basekit::hashInto(seed, value);
        basekit::hashInto(seed, note);
        return seed;
    }
};

// Two fields, hashed one after the other as a record does.
template <class A, class B>
std::size_t hashOfFields(const A& a, const B& b) {
    std::size_t seed = 0;
    basekit::hashInto(seed, a);
    basekit::hashInto(seed, b);
    return seed;
}

TEST(ValueWrappers, optionalAndListFieldsHashApartWhereTheirValuesDiffer) {
    using Optional = std::optional<int>;
    using List = std::vector<int>;
    // An absent optional and one holding 0 must feed different input into the seed, although the
    // field that follows is the same.
    EXPECT_NE(hashOfFields(Optional{}, 0), hashOfFields(Optional{0}, 0)) << "absent is not some value";
    EXPECT_EQ(hashOfFields(Optional{7}, 1), hashOfFields(Optional{7}, 1));
    // Both sides hold 1 and then 2 when read in a row. They differ only in where the first list
    // ends, so hashing the elements alone would make them collide.
    EXPECT_NE(hashOfFields(List{1, 2}, List{}), hashOfFields(List{1}, List{2})) << "where one list ends counts";
    EXPECT_NE(hashOfFields(List{}, List{1}), hashOfFields(List{1}, List{}));
    EXPECT_EQ(hashOfFields(List{1, 2}, List{3}), hashOfFields(List{1, 2}, List{3}));
}

TEST(ValueWrappers, equatableNoopNeverMakesRecordsUnequal) {
    // The two pointers differ, so a plain shared_ptr field would make these records unequal.
    EXPECT_EQ((WithStore{1, std::make_shared<int>(1)}), (WithStore{1, std::make_shared<int>(2)}));
    EXPECT_NE((WithStore{1, {}}), (WithStore{2, {}}));
}

TEST(ValueWrappers, hashableNoopIsComparedButNotHashed) {
    const WithNote a{1, std::string("first")};
    const WithNote b{1, std::string("second")};
    EXPECT_NE(a, b);
    // Unequal records may share a hash; what a hash container needs is that equal records never
    // differ in it, and leaving a field out keeps that rule.
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_NE(a.hash(), (WithNote{2, std::string("first")}).hash());
    EXPECT_EQ(std::hash<basekit::HashableNoop<std::string>>{}(a.note), std::hash<basekit::HashableNoop<std::string>>{}(b.note));
}

}  // namespace
