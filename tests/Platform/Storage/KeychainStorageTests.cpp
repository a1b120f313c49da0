/*
 * Drives KeychainStorage against an in-memory store that records its calls. Saves and removals are
 * queued for a writer thread, and a load first waits for the queued writes of its own key. Tests
 * therefore drain the queue, load the key or destroy the storage before they read the recorded
 * calls. A gate in the fake can hold the writer inside a store, which lets a test fill the queue
 * before anything moves. Two further tests cover the alternating array, the JSON form for
 * dictionaries whose keys are records.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BaseKit/AlternatingArray.h"
#include "BaseKit/DecodingError.h"
#include "BaseKit/StorageUnavailableError.h"
#include "Platform/Storage/KeychainStorage.h"

using basekit::Bytes;
using basekit::toBytes;
using platform::KeychainStorage;

namespace {

// Items in memory, every call recorded as "store|lookup|clear service/account". Stores can be held
// at a gate, and the whole store can be made unavailable.
class FakeSecretBackend final : public platform::SecretBackend {
public:
    std::optional<Bytes> lookup(const std::string& service, const std::string& account) override {
        std::lock_guard lock(mutex);
        // Recorded before the availability check, so a refused call shows up in the list too.
        calls.push_back("lookup " + service + "/" + account);
        // The exception keeps a store that cannot be reached apart from nullopt, which means that
        // there is no such item.
        if (!available) throw basekit::StorageUnavailableError("locked");
        const auto item = items.find(service + "/" + account);
        if (item == items.end()) return std::nullopt;
        return item->second;
    }
    void store(const std::string& service, const std::string& account, const Bytes& secret) override {
        std::unique_lock lock(mutex);
        // Waiting releases the mutex, so setGateOpen and lookups still get in while a store is
        // held. The call is recorded only after the gate, so the list shows when a store was let
        // through, not when it arrived.
        opened.wait(lock, [&] { return gateOpen; });
        calls.push_back("store " + service + "/" + account);
        if (!available) throw basekit::StorageUnavailableError("locked");
        items[service + "/" + account] = secret;
    }
    void clear(const std::string& service, const std::string& account) override {
        std::lock_guard lock(mutex);
        calls.push_back("clear " + service + "/" + account);
        if (!available) throw basekit::StorageUnavailableError("locked");
        items.erase(service + "/" + account);
    }

    void setGateOpen(bool open) {
        {
            // The flag changes under the mutex, so a store that has just seen the gate shut cannot
            // miss the wake-up before it sleeps.
            std::lock_guard lock(mutex);
            gateOpen = open;
        }
        opened.notify_all();
    }

    // Tests touch items, calls and available without this lock, so they may do so only while the
    // writer is idle: before the first save, or once it has caught up.
    std::mutex mutex;
    std::condition_variable opened;
    bool gateOpen = true;
    bool available = true;
    std::map<std::string, Bytes> items;
    std::vector<std::string> calls;
};

// Encodes as an object such as {"value":7}, which JSON does not allow as a member name; a
// dictionary with this key needs another form.
struct PluginId {
    int value;
    template <class Json>
    friend void to_json(Json& json, const PluginId& id) {
        json = Json{{"value", id.value}};
    }
};

// A value whose encoding notes the thread it ran on and how often it ran, and fails when asked to.
struct Snapshot {
    int value = 0;
    bool failing = false;
    // Held by shared pointer, so a copy encoded elsewhere still records into the vector the test
    // looks at.
    std::shared_ptr<std::vector<std::thread::id>> encodedOn = std::make_shared<std::vector<std::thread::id>>();

    template <class Json>
    friend void to_json(Json& json, const Snapshot& snapshot) {
        // Noted before the failure, so a failed encoding counts as a run.
        snapshot.encodedOn->push_back(std::this_thread::get_id());
        if (snapshot.failing) throw std::runtime_error("cannot encode");
        json = snapshot.value;
    }
};

std::string text(const std::optional<Bytes>& bytes) { return bytes ? basekit::toString(*bytes) : "<absent>"; }

}  // namespace

TEST(KeychainStorage, TheFiveOperationsAddressOneItemPerKeyOfTheService) {
    auto backend = std::make_shared<FakeSecretBackend>();
    KeychainStorage storage("ZK4WQP8N2H.Tessaloom", backend);

    using Settings = std::map<std::string, int>;
    storage.save(Settings{{"a", 1}}, "settings");
    storage.saveString("token", "user");
    storage.drain();  // a load waits only for its own key; drained, the call log has one order
    EXPECT_EQ(storage.load<Settings>("settings"), (Settings{{"a", 1}}));
    EXPECT_EQ(storage.loadString("user"), "token");
    EXPECT_EQ(storage.loadString("missing"), std::nullopt);

    // Saving nullopt is a removal and reaches the backend as a clear.
    storage.saveString(std::nullopt, "user");
    storage.remove("settings");
    storage.drain();
    EXPECT_EQ(storage.loadString("user"), std::nullopt);
    EXPECT_EQ(storage.loadData("settings"), std::nullopt);
    // The lookups of settings and user right after their stores show that a load asks the backend
    // even for an item this storage has just written.
    EXPECT_EQ(backend->calls, (std::vector<std::string>{
                                  "store ZK4WQP8N2H.Tessaloom/settings", "store ZK4WQP8N2H.Tessaloom/user",
                                  "lookup ZK4WQP8N2H.Tessaloom/settings", "lookup ZK4WQP8N2H.Tessaloom/user",
                                  "lookup ZK4WQP8N2H.Tessaloom/missing", "clear ZK4WQP8N2H.Tessaloom/user",
                                  "clear ZK4WQP8N2H.Tessaloom/settings", "lookup ZK4WQP8N2H.Tessaloom/user",
                                  "lookup ZK4WQP8N2H.Tessaloom/settings"}));
}

TEST(KeychainStorage, AnUnavailableStoreIsAnErrorNeverAnAbsentItem) {
    auto backend = std::make_shared<FakeSecretBackend>();
    backend->items["svc/user"] = toBytes("kept");
    backend->available = false;
    KeychainStorage storage("svc", backend);

    // The item is there but cannot be read, so nullopt would tell the caller that it is gone. Each
    // way of loading has to pass the exception on.
    EXPECT_THROW((void)storage.loadData("user"), basekit::StorageUnavailableError);
    EXPECT_THROW((void)storage.load<int>("user"), basekit::StorageUnavailableError);
    EXPECT_THROW((void)storage.loadString("user"), basekit::StorageUnavailableError);
}

TEST(KeychainStorage, AFailedWriteIsLoggedWithItsKeyButNotItsValue) {
    auto backend = std::make_shared<FakeSecretBackend>();
    backend->available = false;
    std::vector<std::string> log;
    std::mutex logMutex;
    {
        KeychainStorage storage("svc", backend, KeychainStorage::Keeping::everything, [&](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        });
        // The write happens later on the writer thread, so its failure goes to the log and not to
        // this caller.
        storage.saveString("secret-token-value", "user");
        storage.drain();
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"user\""), std::string::npos);
    EXPECT_EQ(log[0].find("secret-token-value"), std::string::npos);
}

TEST(KeychainStorage, ALoadWaitsForTheQueuedWritesOfItsKey) {
    auto backend = std::make_shared<FakeSecretBackend>();
    backend->items["svc/user"] = toBytes("old");
    KeychainStorage storage("svc", backend);

    backend->setGateOpen(false);
    storage.saveString("new", "user");  // returns although the keyring has not taken it yet
    std::optional<std::string> loaded;
    // The load needs its own thread: with the gate shut it would block here, and the line that
    // opens the gate would never run. The reader may get going before or after the gate opens, and
    // both ways have to give "new"; a lookup that overtook the queued store would give "old".
    std::thread reader([&] { loaded = storage.loadString("user"); });
    backend->setGateOpen(true);
    reader.join();

    EXPECT_EQ(loaded, "new");
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"store svc/user", "lookup svc/user"}));
}

TEST(KeychainStorage, QueuedWritesAreAppliedInOrderBeforeTheStorageGoesAway) {
    auto backend = std::make_shared<FakeSecretBackend>();
    {
        KeychainStorage storage("svc", backend);
        backend->setGateOpen(false);
        storage.saveString("1", "a");
        storage.saveString("2", "a");
        storage.remove("b");
        storage.saveString("3", "b");
        // Has to come before the brace, because the destructor finishes the queue and would wait
        // at a shut gate for ever. Some writes may still be pending at this point, and they must
        // be applied, not dropped.
        backend->setGateOpen(true);
    }
    // Both stores to a arrive, since plain strings are not reduced to the newest one as snapshots
    // are. For b the order decides the result: with the clear last, the item would be absent.
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"store svc/a", "store svc/a", "clear svc/b", "store svc/b"}));
    EXPECT_EQ(text(backend->items["svc/a"]), "2");
    EXPECT_EQ(text(backend->items["svc/b"]), "3");
}

TEST(KeychainStorage, LoomcutKeepsOnlyTheSharedUser) {
    auto backend = std::make_shared<FakeSecretBackend>();
    backend->items["svc/allPluginsStorage"] = toBytes("[]");
    KeychainStorage storage("svc", backend, KeychainStorage::Keeping::userOnly);

    // With userOnly this key is cut off both ways. Neither the save, the removal nor the load
    // reaches the backend, so the item reads as absent while its stored "[]" stays untouched.
    storage.saveString("{}", "allPluginsStorage");
    storage.remove("allPluginsStorage");
    EXPECT_EQ(storage.loadData("allPluginsStorage"), std::nullopt);
    storage.saveString("shared", "user");
    EXPECT_EQ(storage.loadString("user"), "shared");

    EXPECT_EQ(backend->calls, (std::vector<std::string>{"store svc/user", "lookup svc/user"}));
    EXPECT_EQ(text(backend->items["svc/allPluginsStorage"]), "[]");
}

// The keyring is not asked to store an item again with the very bytes it is known to hold (read or
// written by this storage), however often the value is saved; any change, a removal, or the user's
// item (which the other application writes too) is stored as always.
TEST(KeychainStorage, BytesTheItemIsKnownToHoldAreNotStoredAgain) {
    auto backend = std::make_shared<FakeSecretBackend>();
    backend->items["svc/plugins"] = toBytes("[1]");
    KeychainStorage storage("svc", backend);
    // Drains first so that queued saves are counted. The result is the total since the start of
    // the test, not since the previous call, hence 0, 1 and then 2.
    const auto stores = [&](const std::string& account) {
        storage.drain();
        return std::count(backend->calls.begin(), backend->calls.end(), "store svc/" + account);
    };
    // This load is how the storage learns that the item holds [1]; without it the next save would
    // have to be written.
    EXPECT_EQ(text(*storage.loadData("plugins")), "[1]");
    storage.saveData(toBytes("[1]"), "plugins");
    storage.saveEncoded([] { return toBytes("[1]"); }, "plugins");
    EXPECT_EQ(stores("plugins"), 0);
    storage.saveData(toBytes("[1,2]"), "plugins");
    storage.saveData(toBytes("[1,2]"), "plugins");
    EXPECT_EQ(stores("plugins"), 1);
    // After the removal the item no longer holds [1,2], so the same bytes have to be stored again.
    storage.remove("plugins");
    storage.saveData(toBytes("[1,2]"), "plugins");
    EXPECT_EQ(stores("plugins"), 2);
    EXPECT_EQ(text(backend->items["svc/plugins"]), "[1,2]");

    storage.saveString("same", "user");
    storage.saveString("same", "user");
    EXPECT_EQ(stores("user"), 2);
}

TEST(KeychainStorage, TheSharedServiceIsThePrefixAndTheTargetName) {
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix alone.
    EXPECT_EQ(KeychainStorage::sharedService().rfind("ZK4WQP8N2H.", 0), 0u);
}

TEST(KeychainStorage, ADictionaryKeyedByARecordIsStoredAsAnAlternatingArray) {
    auto backend = std::make_shared<FakeSecretBackend>();
    KeychainStorage storage("svc", backend);
    const std::vector<std::pair<PluginId, std::string>> plugins = {{{7}, "Glow"}, {{3}, "Blur"}};

    storage.save(basekit::alternatingArray(plugins), "allPluginsStorage");
    // The pairs keep the order they were given in, 7 before 3, and are not sorted by key.
    EXPECT_EQ(storage.loadString("allPluginsStorage"), R"([{"value":7},"Glow",{"value":3},"Blur"])");

    std::vector<std::string> read;
    const auto stored = storage.load<nlohmann::ordered_json>("allPluginsStorage");
    ASSERT_TRUE(stored);
    basekit::forEachAlternatingPair(*stored, [&](const auto& key, const auto& value) {
        read.push_back(key.dump() + "=" + value.template get<std::string>());
    });
    EXPECT_EQ(read, (std::vector<std::string>{R"({"value":7}=Glow)", R"({"value":3}=Blur)"}));
    // No pairs must still give an array; an untouched nlohmann value would print as null.
    EXPECT_EQ(basekit::alternatingArray(std::vector<std::pair<PluginId, int>>{}).dump(), "[]");
}

TEST(KeychainStorage, AnArrayThatDoesNotAlternateIsADecodingError) {
    const auto ignore = [](const auto&, const auto&) {};
    // Three elements leave the key 3 without a value. An object is refused as well, even an empty
    // one with no pairs to read.
    EXPECT_THROW(basekit::forEachAlternatingPair(nlohmann::ordered_json::parse("[1,2,3]"), ignore),
                 basekit::DecodingError);
    EXPECT_THROW(basekit::forEachAlternatingPair(nlohmann::ordered_json::parse("{}"), ignore), basekit::DecodingError);
}

// A snapshot is encoded by the writer, never by the caller; one that a newer save of its key follows
// in the queue is not encoded at all; a failed encoding is logged by key and stores nothing.
TEST(KeychainStorage, ASnapshotIsEncodedOnTheWriterThreadOnlyWhenItIsStillTheNewest) {
    auto backend = std::make_shared<FakeSecretBackend>();
    // Declared before the storage so that they outlive it, since its destructor finishes the queue
    // and may still write to the log.
    std::vector<std::string> log;
    std::mutex logMutex;
    KeychainStorage storage("svc", backend, KeychainStorage::Keeping::everything, [&](const std::string& line) {
        std::lock_guard lock(logMutex);
        log.push_back(line);
    });
    backend->setGateOpen(false);
    storage.saveString("hold", "gate");  // the writer waits at the gate with this one
    Snapshot first{1};
    Snapshot second{2};
    // Both snapshots queue up behind the held store, so the second is already waiting when the
    // writer comes to the first.
    storage.saveSnapshot(first, "plugins");
    storage.saveSnapshot(second, "plugins");
    EXPECT_TRUE(second.encodedOn->empty()) << "the caller never encodes";
    backend->setGateOpen(true);
    storage.drain();

    EXPECT_TRUE(first.encodedOn->empty()) << "replaced before it was written";
    ASSERT_EQ(second.encodedOn->size(), 1u);
    EXPECT_NE(second.encodedOn->front(), std::this_thread::get_id());
    EXPECT_EQ(storage.loadString("plugins"), "2");

    Snapshot broken{3, true};
    // The exception is thrown on the writer thread and ends in the log like a failed store,
    // leaving the earlier 2 in place.
    storage.saveSnapshot(broken, "plugins");
    storage.drain();
    EXPECT_EQ(storage.loadString("plugins"), "2") << "a failed encoding stores nothing";
    std::lock_guard lock(logMutex);
    // The single line belongs to the broken snapshot; skipping the replaced one is no failure and
    // is not logged.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"plugins\""), std::string::npos);
}
