#pragma once

#include <mutex>

// GLib's cancellable, as the Secret Service calls take it.
struct _GCancellable;

namespace platform {

// Gives up the keychain reads of one thread from another. A thread that reads while a Scope of a
// cancellation lives passes it to every Secret Service call; once cancel() is called, a call under way
// is interrupted on the session bus and every later one is not made: each answers "unavailable"
// (basekit::StorageUnavailableError), which readers already take as "could not read", never as
// "absent". The application cancels its start-up read when it quits, so the reading thread ends at
// once and is joined, however slow the keyring.
//
// Writes are never made under a scope: the keychain's writer thread has none, so a quit loses no save.
class SecretCancellation {
public:
    SecretCancellation() = default;
    ~SecretCancellation();
    SecretCancellation(const SecretCancellation&) = delete;
    SecretCancellation& operator=(const SecretCancellation&) = delete;

    // From any thread; lasting.
    void cancel();
    bool isCancelled() const;

    // The calls the constructing thread makes while this lives answer to `cancellation`.
    class Scope {
    public:
        explicit Scope(SecretCancellation& cancellation);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        SecretCancellation* previous_;
    };

    // The cancellation of the current thread's scope; nullptr outside any.
    static SecretCancellation* current();

    // For the Secret Service backend: the GLib cancellable the current thread's calls pass (made on
    // first use, when libsecret is loaded); nullptr outside any scope. Throws
    // basekit::StorageUnavailableError once the scope's cancellation has been cancelled.
    static _GCancellable* forCurrentCalls();

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    _GCancellable* handle_ = nullptr;
};

}  // namespace platform
