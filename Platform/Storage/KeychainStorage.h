#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "BaseKit/SafetyStorage.h"
#include "Platform/Storage/SecretBackend.h"

namespace platform {

// The keychain of the applications: one secret item per key, under one service.
//
// Writes (saveData, saveString, saveEncoded, remove) are queued to one writer thread and applied in the
// order they were made, so a reduction that saves the signed-in user never waits for the keyring; a
// snapshot (saveEncoded) is also encoded there, and skipped when a newer write of its key follows it
// in the queue. A load waits
// until every earlier write of its key has been applied, so it always sees them. A failed write is
// logged with its key and the reason, never with its value. The queue is drained before the storage
// goes away; the application calls drain() when it quits. A write of the very bytes the item is
// known to hold (read or written by this storage; never the user's item, which the other application
// writes too) is skipped: the keyring is not asked to store a
// large item again when nothing in it changed.
//
// Reads report "absent" (an empty answer) and "unavailable" (StorageUnavailableError) apart.
class KeychainStorage final : public basekit::SafetyStorage {
public:
    // What an instance keeps. Loomcut keeps only the signed-in user, which it shares with Tessaloom;
    // every other key is dropped on write and absent on read there.
    enum class Keeping { everything, userOnly };

    static constexpr const char* servicePrefix = "ZK4WQP8N2H.";
    static constexpr const char* userKey = "user";

    using Log = std::function<void(const std::string&)>;

    // The application's storage, made once on first use: service "ZK4WQP8N2H." + BASE_TARGET_NAME
    // (with the access group folded into it, as they are the same text) on the Secret Service.
    static KeychainStorage& shared();
    // Before the first shared(): Loomcut makes its shared storage keep only the user.
    static void setSharedKeeping(Keeping keeping);
    // "ZK4WQP8N2H." followed by the build's BASE_TARGET_NAME.
    static std::string sharedService();

    // Without a backend, the Secret Service. A storage for another service (the bundle identifier,
    // no access group) serves the UI-testing defaults.
    explicit KeychainStorage(std::string service, std::shared_ptr<SecretBackend> backend = nullptr,
                    Keeping keeping = Keeping::everything, Log log = {});
    ~KeychainStorage() override;
    KeychainStorage(const KeychainStorage&) = delete;
    KeychainStorage& operator=(const KeychainStorage&) = delete;

    void remove(const std::string& key) override;
    void saveString(const std::optional<std::string>& value, const std::string& key) override;
    std::optional<std::string> loadString(const std::string& key) override;
    void saveData(const basekit::Bytes& data, const std::string& key) override;
    // Queued like any write; `encode` runs on the writer thread, and not at all when a newer write of
    // the key is queued behind it (that one replaces it anyway).
    void saveEncoded(std::function<basekit::Bytes()> encode, const std::string& key) override;
    std::optional<basekit::Bytes> loadData(const std::string& key) override;

    // Returns once every write queued so far has been applied (or has failed and been logged).
    void drain();

    const std::string& service() const { return service_; }
    Keeping keeping() const { return keeping_; }

private:
    struct Write {
        std::uint64_t number;
        std::string key;
        std::optional<basekit::Bytes> secret;  // nothing (and no encode): delete the item
        std::function<basekit::Bytes()> encode;  // the secret, made on the writer thread
    };

    bool keeps(const std::string& key) const;
    void remember(const std::string& key, const std::optional<basekit::Bytes>& bytes);
    bool holds(const std::string& key, const basekit::Bytes& bytes);
    void enqueue(const std::string& key, std::optional<basekit::Bytes> secret,
                 std::function<basekit::Bytes()> encode = {});
    void apply(Write& write);
    void runWriter();

    std::string service_;
    std::shared_ptr<SecretBackend> backend_;
    Keeping keeping_;
    Log log_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Write> queue_;
    std::map<std::string, std::uint64_t> lastWriteOfKey_;
    std::mutex knownMutex_;
    std::map<std::string, std::shared_ptr<const basekit::Bytes>> known_;  // what each item holds, where known
    std::uint64_t nextNumber_ = 1;
    std::uint64_t applied_ = 0;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace platform
