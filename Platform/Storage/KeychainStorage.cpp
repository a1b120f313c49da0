/*
 * Puts a queue and one writer thread between callers and the secret backend. Saves and removals
 * get a rising number and return at once; the writer applies them in that order and publishes its
 * progress in applied_, on which loads and drain() wait. mutex_ guards the queue and the numbers,
 * knownMutex_ the cache of stored bytes that lets an unchanged save be skipped. Backend calls are
 * made with neither lock held.
 */
#include "Platform/Storage/KeychainStorage.h"

#include <atomic>
#include <exception>

#include <QtGlobal>

#include "Platform/EnvironmentConfig.h"
#include "Platform/Storage/LibsecretBackend.h"

namespace platform {

namespace {

std::atomic<KeychainStorage::Keeping> sharedKeeping{KeychainStorage::Keeping::everything};

void logWarning(const std::string& line) { qWarning("%s", line.c_str()); }

}  // namespace

KeychainStorage& KeychainStorage::shared() {
    // The keeping is read once, when the first call constructs the storage; setSharedKeeping() has
    // no effect on it after that.
    static KeychainStorage storage(sharedService(), std::make_shared<LibsecretBackend>(), sharedKeeping.load());
    return storage;
}

void KeychainStorage::setSharedKeeping(Keeping keeping) { sharedKeeping.store(keeping); }

std::string KeychainStorage::sharedService() {
    return servicePrefix + EnvironmentConfig::stringValue(EnvironmentConfig::Key::targetName);
}

KeychainStorage::KeychainStorage(std::string service, std::shared_ptr<SecretBackend> backend, Keeping keeping,
                                 Log log)
    : service_(std::move(service)),
      backend_(backend ? std::move(backend) : std::make_shared<LibsecretBackend>()),
      keeping_(keeping),
      log_(log ? std::move(log) : Log(logWarning)) {
    // Started in the body, when the other members are ready, because the thread uses them straight
    // away.
    writer_ = std::thread([this] { runWriter(); });
}

KeychainStorage::~KeychainStorage() {
    {
        // Set under the mutex, so that the writer cannot miss it between testing its condition and
        // going to sleep.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

bool KeychainStorage::keeps(const std::string& key) const {
    // The user's item and the copies of it kept aside when it could not be read (StorableValue).
    return keeping_ == Keeping::everything || key == userKey || key.starts_with(std::string(userKey) + ".unreadable");
}

void KeychainStorage::remember(const std::string& key, const std::optional<basekit::Bytes>& bytes) {
    // The user's item is written by both applications: what this one last saw of it may be stale.
    if (key.starts_with(userKey)) return;
    auto copy = bytes ? std::make_shared<const basekit::Bytes>(*bytes) : nullptr;
    const std::lock_guard lock(knownMutex_);
    if (copy) known_[key] = std::move(copy);
    else known_.erase(key);
}

bool KeychainStorage::holds(const std::string& key, const basekit::Bytes& bytes) {
    std::shared_ptr<const basekit::Bytes> stored;
    {
        const std::lock_guard lock(knownMutex_);
        const auto known = known_.find(key);
        if (known == known_.end()) return false;
        // Sharing the pointer keeps the bytes alive after the lock is released, so a long
        // comparison does not hold up others.
        stored = known->second;
    }
    return *stored == bytes;
}

void KeychainStorage::remove(const std::string& key) {
    if (keeps(key)) enqueue(key, std::nullopt);
}

void KeychainStorage::saveString(const std::optional<std::string>& value, const std::string& key) {
    if (!keeps(key)) return;
    if (value) enqueue(key, basekit::toBytes(*value));
    else enqueue(key, std::nullopt);
}

std::optional<std::string> KeychainStorage::loadString(const std::string& key) {
    const auto bytes = loadData(key);
    if (!bytes) return std::nullopt;
    return basekit::toString(*bytes);
}

void KeychainStorage::saveData(const basekit::Bytes& data, const std::string& key) {
    if (keeps(key)) enqueue(key, data);
}

void KeychainStorage::saveEncoded(std::function<basekit::Bytes()> encode, const std::string& key) {
    if (keeps(key)) enqueue(key, std::nullopt, std::move(encode));
}

std::optional<basekit::Bytes> KeychainStorage::loadData(const std::string& key) {
    if (!keeps(key)) return std::nullopt;
    std::uint64_t queuedBefore = 0;
    {
        // Every earlier write of the key applied, and nothing queued since: taken together.
        std::unique_lock lock(mutex_);
        // A key with no entry has no write pending. Otherwise the wait ends when the writer
        // reaches the number of its latest write: with 7 recorded, applied_ must be at least 7.
        changed_.wait(lock, [&] {
            const auto last = lastWriteOfKey_.find(key);
            return last == lastWriteOfKey_.end() || applied_ >= last->second;
        });
        queuedBefore = nextNumber_;
    }
    // Runs on the caller's thread; an exception from the backend passes to the caller, and nothing
    // is remembered.
    auto bytes = backend_->lookup(service_, key);
    // Only an answer no write could have overtaken tells what the item holds now.
    bool unchanged = false;
    {
        const std::lock_guard lock(mutex_);
        unchanged = nextNumber_ == queuedBefore;
    }
    if (unchanged) remember(key, bytes);
    return bytes;
}

void KeychainStorage::drain() {
    std::unique_lock lock(mutex_);
    // Fixed before waiting, so writes queued meanwhile do not prolong it. With nothing ever queued
    // this is 1 - 1 = 0, which applied_ already meets.
    const auto last = nextNumber_ - 1;
    changed_.wait(lock, [&] { return applied_ >= last; });
}

void KeychainStorage::enqueue(const std::string& key, std::optional<basekit::Bytes> secret,
                              std::function<basekit::Bytes()> encode) {
    {
        const std::lock_guard lock(mutex_);
        const auto number = nextNumber_++;
        queue_.push_back({number, key, std::move(secret), std::move(encode)});
        lastWriteOfKey_[key] = number;
    }
    changed_.notify_all();
}

void KeychainStorage::apply(Write& write) {
    const bool saving = write.secret || write.encode;
    try {
        // Runs on the writer thread before the write counts as applied, so encode must not call
        // drain() or load its own key: either would wait for itself.
        if (write.encode) write.secret = write.encode();
        if (write.secret && holds(write.key, *write.secret)) return;
        // If the store fails, the item stays unknown and a later save of the same bytes is tried
        // again instead of being skipped.
        remember(write.key, std::nullopt);  // unknown until the keyring has answered
        if (write.secret) backend_->store(service_, write.key, *write.secret);
        else backend_->clear(service_, write.key);
        remember(write.key, write.secret);
    } catch (const std::exception& error) {
        // The exception ends here, so one failed write does not stop the thread or the writes
        // behind it.
        log_("Keychain: could not " + std::string(saving ? "save" : "delete") + " the item \"" + write.key + "\" of " +
             service_ + ": " + error.what());
    }
}

void KeychainStorage::runWriter() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Stopping still applies what is queued: a quit must not lose the last sign-in.
        if (queue_.empty()) return;
        auto write = std::move(queue_.front());
        queue_.pop_front();
        // A snapshot that a newer write of its key follows is replaced by it anyway: it is not even
        // encoded. (Plain writes are all made, in order.)
        const auto last = lastWriteOfKey_.find(write.key);
        // If snapshot 5 is taken while its key's latest write is 7, it is skipped; applied_ still
        // moves to 5, and loads of the key wait on for 7.
        const bool superseded = write.encode && last != lastWriteOfKey_.end() && last->second != write.number;
        // Released while the keyring works, so that callers can go on queueing.
        lock.unlock();
        if (!superseded) apply(write);
        lock.lock();
        applied_ = write.number;
        // Dropped only if no newer write of the key came in meanwhile; this also keeps the map
        // down to keys with pending writes.
        if (lastWriteOfKey_[write.key] == write.number) lastWriteOfKey_.erase(write.key);
        changed_.notify_all();
    }
}

}  // namespace platform
