/*
 * Runs the libsecret-backed secret store against a live Secret Service and checks what callers see
 * when it works, is locked, cannot be reached or hangs. Some tests call the backend directly,
 * where a failure surfaces as StorageUnavailableError; others go through LoggedStorage, where
 * reads still throw but a failed write only leaves a line in the log. Writes are followed by a
 * drain before the log is judged. The two suites named for a missing or silent bus depend on the
 * session bus address set in the environment before the process starts.
 */
#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <libsecret/secret.h>
#pragma GCC diagnostic pop

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BaseKit/StorageUnavailableError.h"
#include "Platform/Storage/KeychainStorage.h"
#include "Platform/Storage/LibsecretBackend.h"
#include "Platform/Storage/SecretCancellation.h"

// These run against a private GNOME Keyring (run-with-keyring.sh); the locking test comes last in
// this file because the collection stays locked for the rest of the process.

using platform::KeychainStorage;

namespace {

// Couples a KeychainStorage with the lines it logs, so a test can check both results and failures.
// The callback captures this, which stays valid because the mutex member makes the object neither
// copyable nor movable.
class LoggedStorage {
public:
    explicit LoggedStorage(std::string service = "ZK4WQP8N2H.KeyringTest")
        : storage(std::move(service), std::make_shared<platform::LibsecretBackend>(),
                  KeychainStorage::Keeping::everything, [this](const std::string& line) {
                      std::lock_guard lock(mutex);
                      log.push_back(line);
                  }) {}

    std::vector<std::string> drainedLog() {
        // Drain first, lock second: a write finishing during the drain may log, and its callback
        // needs this same mutex, so holding it here could block both sides.
        storage.drain();
        std::lock_guard lock(mutex);
        return log;
    }

    // The mutex and log are declared before the storage, so they exist before the callback can run
    // and are destroyed only after the storage is gone.
    std::mutex mutex;
    std::vector<std::string> log;
    KeychainStorage storage;
};

// Locks the collection behind the default alias. An ASSERT here returns from this helper only, so
// the calling test would carry on with the collection still unlocked.
void lockDefaultCollection() {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    ASSERT_NE(service, nullptr);
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    ASSERT_NE(collection, nullptr);
    // The list only borrows the collection: g_list_free releases the list node, and the reference
    // itself is dropped by g_object_unref below.
    GList* objects = g_list_append(nullptr, collection);
    // org.freedesktop.Secret.Service.Lock
    const gint locked = secret_service_lock_sync(service, objects, nullptr, nullptr, &error);
    g_list_free(objects);
    // The lock call returns how many objects it locked, and one was passed in. A prompt left
    // unanswered or an error would give 0.
    EXPECT_EQ(locked, 1);
    EXPECT_TRUE(secret_collection_get_locked(collection));
    g_object_unref(collection);
    g_object_unref(service);
}

}  // namespace

TEST(Keyring, DataAndTextRoundTripAndAMissingItemIsAbsent) {
    LoggedStorage keychain;
    keychain.storage.save(std::vector<int>{1, 2, 3}, "numbers");
    keychain.storage.saveString("tökén", "user");

    EXPECT_EQ(keychain.storage.load<std::vector<int>>("numbers"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(keychain.storage.loadString("user"), "tökén");
    // An absent item is an empty optional, not an exception, and it leaves no log line either, as
    // the drained log confirms.
    EXPECT_EQ(keychain.storage.loadString("never-stored"), std::nullopt);
    EXPECT_TRUE(keychain.drainedLog().empty());
}

// Both storages use the same key and differ only in service, so a lookup that matched on the key
// alone would hand "one" to the second storage.
TEST(Keyring, ItemsOfAnotherServiceAreNotSeen) {
    LoggedStorage first("ZK4WQP8N2H.First");
    LoggedStorage second("com.norlith.Tessaloom");
    first.storage.saveString("one", "selectedInterests");
    EXPECT_EQ(second.storage.loadString("selectedInterests"), std::nullopt);
    EXPECT_EQ(first.storage.loadString("selectedInterests"), "one");
}

TEST(Keyring, RemovalAndSaveStringWithoutTextDeleteTheItem) {
    LoggedStorage keychain;
    keychain.storage.saveString("a", "removed");
    keychain.storage.saveString("b", "cleared");
    keychain.storage.remove("removed");
    // Saving nullopt is a removal, so "cleared" must end up absent just like "removed".
    keychain.storage.saveString(std::nullopt, "cleared");
    // Removing an item that does not exist counts as success; otherwise the log checked below
    // would hold a line.
    keychain.storage.remove("never-stored");

    EXPECT_EQ(keychain.storage.loadString("removed"), std::nullopt);
    EXPECT_EQ(keychain.storage.loadString("cleared"), std::nullopt);
    EXPECT_TRUE(keychain.drainedLog().empty());
}

TEST(Keyring, AReadUnderACancelledScopeIsUnavailableWhileOtherReadsGoOn) {
    const std::string service = "ZK4WQP8N2H.KeyringTest";
    platform::LibsecretBackend backend;
    backend.store(service, "cancelled-read", basekit::toBytes("kept"));

    platform::SecretCancellation cancellation;
    {
        const platform::SecretCancellation::Scope scope(cancellation);
        // A scope by itself changes nothing: until cancel is called, the lookup answers normally.
        EXPECT_EQ(backend.lookup(service, "cancelled-read"), basekit::toBytes("kept"));
        cancellation.cancel();
        EXPECT_THROW((void)backend.lookup(service, "cancelled-read"), basekit::StorageUnavailableError);
        // A missing item also throws once cancelled. Returning nullopt would let a caller take an
        // abandoned read for proof that nothing is stored.
        EXPECT_THROW((void)backend.lookup(service, "never-stored"), basekit::StorageUnavailableError);
    }
    // Outside the scope (another reader, the writer thread) nothing was given up, and the item stays.
    EXPECT_EQ(backend.lookup(service, "cancelled-read"), basekit::toBytes("kept"));
    std::thread([&] { EXPECT_EQ(backend.lookup(service, "cancelled-read"), basekit::toBytes("kept")); }).join();
}

TEST(Keyring, ALockedCollectionIsUnavailableAndItsItemsAreNotReplaced) {
    platform::LibsecretBackend backend;
    // The item has to be stored before the lock, since the same store call is expected to throw
    // afterwards.
    backend.store("ZK4WQP8N2H.KeyringTest", "locked-user", basekit::toBytes("kept"));
    lockDefaultCollection();

    LoggedStorage keychain;
    EXPECT_THROW((void)keychain.storage.loadString("locked-user"), basekit::StorageUnavailableError);
    EXPECT_THROW(backend.store("ZK4WQP8N2H.KeyringTest", "locked-user", basekit::toBytes("replaced")),
                 basekit::StorageUnavailableError);

    // Through KeychainStorage the same refused write does not throw; it shows up as exactly one
    // log line.
    keychain.storage.saveString("replaced", "locked-user");
    const auto log = keychain.drainedLog();
    ASSERT_EQ(log.size(), 1u);
    // The log line must not contain the secret that was being saved, which here is the text
    // "replaced".
    EXPECT_EQ(log[0].find("replaced"), std::string::npos);
    EXPECT_THROW((void)keychain.storage.loadString("locked-user"), basekit::StorageUnavailableError);
}

// Run with DBUS_SESSION_BUS_ADDRESS pointing nowhere.
TEST(KeyringWithoutBus, EveryReadIsUnavailableAndWritesAreLogged) {
    LoggedStorage keychain;
    EXPECT_THROW((void)keychain.storage.loadString("user"), basekit::StorageUnavailableError);
    keychain.storage.saveString("value", "user");
    // The save returns normally although no bus can be reached, and the drain makes sure its one
    // failure has been logged before counting.
    EXPECT_EQ(keychain.drainedLog().size(), 1u);
}

// Run with DBUS_SESSION_BUS_ADDRESS naming a socket that this test listens on and never answers: a
// session bus that hangs, which would hold a read (and an application joining its reader) for good.
TEST(KeyringSilentBus, ACallUnderWayEndsAsUnavailableWhenItsReadIsCancelled) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string prefix = "unix:path=";
    ASSERT_NE(address, nullptr);
    const std::string path = std::string(address).substr(prefix.size());
    ASSERT_EQ(std::string(address).rfind(prefix, 0), 0u);
    ::unlink(path.c_str());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    // Strictly less, so that at least one zero byte of the zeroed name remains after the copy and
    // ends the path.
    ASSERT_LT(path.size(), sizeof name.sun_path);
    std::memcpy(name.sun_path, path.c_str(), path.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&name), sizeof name), 0);
    ASSERT_EQ(::listen(listener, 4), 0);  // connections wait in the backlog, never read

    platform::SecretCancellation cancellation;
    std::promise<bool> unavailable;
    auto answer = unavailable.get_future();
    std::thread reader([&] {
        // The scope is opened on the reader thread, around the lookup it governs, while cancel is
        // called from the test thread.
        const platform::SecretCancellation::Scope scope(cancellation);
        try {
            (void)platform::LibsecretBackend().lookup("ZK4WQP8N2H.KeyringTest", "user");
            unavailable.set_value(false);
        } catch (const basekit::StorageUnavailableError&) {
            unavailable.set_value(true);
        }
    });
    // The read is under way, waiting on the bus.
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    cancellation.cancel();
    // The wait is bounded, so a cancellation that has no effect shows up as a failed check instead
    // of hanging the test run.
    const bool ended = answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(ended);
    if (!ended) {
        reader.detach();  // still held by the bus: the failure above says so; nothing to wait for
    } else {
        EXPECT_TRUE(answer.get());
        reader.join();
    }
    ::close(listener);
    ::unlink(path.c_str());
}
