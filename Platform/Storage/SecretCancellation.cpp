/*
 * Lets one thread interrupt another's keyring calls through a GLib cancellable made on demand. A
 * Scope publishes its cancellation in a thread-local pointer, from which forCurrentCalls() finds
 * it. Flag and handle share one mutex, so cancel() either precedes the handle, and the next
 * request throws, or finds it and triggers it.
 */
#include "Platform/Storage/SecretCancellation.h"

// GLib's headers use old-style casts in inline helpers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <gio/gio.h>
#pragma GCC diagnostic pop

#include "BaseKit/StorageUnavailableError.h"

namespace platform {

namespace {

thread_local SecretCancellation* currentCancellation = nullptr;

}  // namespace

// forCurrentCalls() lends the handle without adding a reference, so this object must outlive the
// calls using it.
SecretCancellation::~SecretCancellation() {
    if (handle_ != nullptr) g_object_unref(handle_);
}

void SecretCancellation::cancel() {
    const std::lock_guard lock(mutex_);
    if (cancelled_) return;
    cancelled_ = true;
    // Thread-safe in GLib: the call under way on the reading thread fails with "cancelled".
    if (handle_ != nullptr) g_cancellable_cancel(handle_);
}

bool SecretCancellation::isCancelled() const {
    const std::lock_guard lock(mutex_);
    return cancelled_;
}

// Scopes nest: B opened inside A restores A when it ends, so they must end in reverse order on
// their own thread.
SecretCancellation::Scope::Scope(SecretCancellation& cancellation) : previous_(currentCancellation) {
    currentCancellation = &cancellation;
}

SecretCancellation::Scope::~Scope() { currentCancellation = previous_; }

SecretCancellation* SecretCancellation::current() { return currentCancellation; }

GCancellable* SecretCancellation::forCurrentCalls() {
    SecretCancellation* cancellation = currentCancellation;
    if (cancellation == nullptr) return nullptr;
    const std::lock_guard lock(cancellation->mutex_);
    if (cancellation->cancelled_) throw basekit::StorageUnavailableError("The keychain read was given up.");
    if (cancellation->handle_ == nullptr) {
        cancellation->handle_ = g_cancellable_new();
        if (cancellation->handle_ == nullptr) throw basekit::StorageUnavailableError("The keychain read cannot be cancelled.");
    }
    return cancellation->handle_;
}

}  // namespace platform
