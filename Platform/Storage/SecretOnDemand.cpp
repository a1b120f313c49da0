// libsecret, loaded when the keychain is first used rather than when the program starts.
//
// The keychain is read and written on threads of its own, after the first window shows; yet linking
// libsecret maps it with GIO, GObject and their dependencies (eight shared libraries) before main().
// The program therefore does not link libsecret: the functions of it that LibsecretBackend calls
// (and GObject's unref, GIO's cancellable that SecretCancellation makes) are defined here and forward
// to the real ones, looked up with dlopen on the first call. A libsecret function the backend starts to use needs a forwarder here too (the link
// fails until it has one). These definitions are not exported, so libsecret's own calls are its own.
//
// Without libsecret every call answers as the library does when the service is unreachable (no
// service, an error), which the backend reports as the keychain being unavailable.
#include <libsecret/secret.h>
#include <dlfcn.h>

#include <iostream>
#include <mutex>

namespace {

constexpr const char* secretLibraryName = "libsecret-1.so.0";
constexpr const char* gobjectLibraryName = "libgobject-2.0.so.0";

struct SecretFunctions {
    decltype(&secret_service_get_sync) serviceGetSync = nullptr;
    decltype(&secret_service_search_sync) serviceSearchSync = nullptr;
    decltype(&secret_service_clear_sync) serviceClearSync = nullptr;
    decltype(&secret_collection_for_alias_sync) collectionForAliasSync = nullptr;
    decltype(&secret_collection_get_locked) collectionGetLocked = nullptr;
    decltype(&secret_item_create_sync) itemCreateSync = nullptr;
    decltype(&secret_item_get_locked) itemGetLocked = nullptr;
    decltype(&secret_item_get_secret) itemGetSecret = nullptr;
    decltype(&secret_item_load_secret_sync) itemLoadSecretSync = nullptr;
    decltype(&secret_value_new) valueNew = nullptr;
    decltype(&secret_value_get) valueGet = nullptr;
    decltype(&secret_value_unref) valueUnref = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_cancellable_new) cancellableNew = nullptr;
    decltype(&g_cancellable_cancel) cancellableCancel = nullptr;
    bool loaded = false;
};

template <class Function>
bool lookUpSecret(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Loaded once, on the first call from any thread; kept for the rest of the process.
const SecretFunctions& secretFunctions() {
    static SecretFunctions functions;
    static std::once_flag once;
    std::call_once(once, [] {
        void* secret = ::dlopen(secretLibraryName, RTLD_NOW | RTLD_LOCAL);
        void* gobject = secret != nullptr ? ::dlopen(gobjectLibraryName, RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (secret == nullptr || gobject == nullptr) {
            const char* reason = ::dlerror();
            std::cerr << "The keychain is unavailable: " << (reason != nullptr ? reason : secretLibraryName) << std::endl;
            return;
        }
        SecretFunctions found;
        const bool complete = lookUpSecret(secret, "secret_service_get_sync", found.serviceGetSync) &&
                              lookUpSecret(secret, "secret_service_search_sync", found.serviceSearchSync) &&
                              lookUpSecret(secret, "secret_service_clear_sync", found.serviceClearSync) &&
                              lookUpSecret(secret, "secret_collection_for_alias_sync", found.collectionForAliasSync) &&
                              lookUpSecret(secret, "secret_collection_get_locked", found.collectionGetLocked) &&
                              lookUpSecret(secret, "secret_item_create_sync", found.itemCreateSync) &&
                              lookUpSecret(secret, "secret_item_get_locked", found.itemGetLocked) &&
                              lookUpSecret(secret, "secret_item_get_secret", found.itemGetSecret) &&
                              lookUpSecret(secret, "secret_item_load_secret_sync", found.itemLoadSecretSync) &&
                              lookUpSecret(secret, "secret_value_new", found.valueNew) &&
                              lookUpSecret(secret, "secret_value_get", found.valueGet) &&
                              lookUpSecret(secret, "secret_value_unref", found.valueUnref) &&
                              lookUpSecret(gobject, "g_object_unref", found.objectUnref) &&
                              // GIO comes with libsecret: the handle's lookup reaches its dependencies.
                              lookUpSecret(secret, "g_cancellable_new", found.cancellableNew) &&
                              lookUpSecret(secret, "g_cancellable_cancel", found.cancellableCancel);
        if (!complete) {
            std::cerr << "The keychain is unavailable: " << secretLibraryName << " lacks a function it needs" << std::endl;
            return;
        }
        found.loaded = true;
        functions = found;
    });
    return functions;
}

void secretLibraryMissing(GError** error) {
    if (error != nullptr) *error = g_error_new_literal(g_quark_from_static_string("tessaloom-keychain"), 1, "libsecret could not be loaded");
}

// A call that reports failure through `error`: forwarded, or failed with `failed` when libsecret is missing.
template <class Member, class Result, class... Arguments>
Result forwardOrFail(Member SecretFunctions::*function, Result failed, GError** error, Arguments... arguments) {
    const auto& functions = secretFunctions();
    if (!functions.loaded) {
        secretLibraryMissing(error);
        return failed;
    }
    return (functions.*function)(arguments..., error);
}

}  // namespace

extern "C" {

SecretService* secret_service_get_sync(SecretServiceFlags flags, GCancellable* cancellable, GError** error) {
    return forwardOrFail(&SecretFunctions::serviceGetSync, static_cast<SecretService*>(nullptr), error, flags, cancellable);
}

GList* secret_service_search_sync(SecretService* service, const SecretSchema* schema, GHashTable* attributes,
                                  SecretSearchFlags flags, GCancellable* cancellable, GError** error) {
    return forwardOrFail(&SecretFunctions::serviceSearchSync, static_cast<GList*>(nullptr), error, service, schema, attributes,
                         flags, cancellable);
}

gboolean secret_service_clear_sync(SecretService* service, const SecretSchema* schema, GHashTable* attributes,
                                   GCancellable* cancellable, GError** error) {
    return forwardOrFail(&SecretFunctions::serviceClearSync, gboolean(FALSE), error, service, schema, attributes, cancellable);
}

SecretCollection* secret_collection_for_alias_sync(SecretService* service, const gchar* alias, SecretCollectionFlags flags,
                                                   GCancellable* cancellable, GError** error) {
    return forwardOrFail(&SecretFunctions::collectionForAliasSync, static_cast<SecretCollection*>(nullptr), error, service,
                         alias, flags, cancellable);
}

gboolean secret_collection_get_locked(SecretCollection* self) {
    const auto& f = secretFunctions();
    return f.loaded ? f.collectionGetLocked(self) : TRUE;
}

SecretItem* secret_item_create_sync(SecretCollection* collection, const SecretSchema* schema, GHashTable* attributes,
                                    const gchar* label, SecretValue* value, SecretItemCreateFlags flags,
                                    GCancellable* cancellable, GError** error) {
    return forwardOrFail(&SecretFunctions::itemCreateSync, static_cast<SecretItem*>(nullptr), error, collection, schema,
                         attributes, label, value, flags, cancellable);
}

gboolean secret_item_get_locked(SecretItem* self) {
    const auto& f = secretFunctions();
    return f.loaded ? f.itemGetLocked(self) : TRUE;
}

SecretValue* secret_item_get_secret(SecretItem* self) {
    const auto& f = secretFunctions();
    return f.loaded ? f.itemGetSecret(self) : nullptr;
}

gboolean secret_item_load_secret_sync(SecretItem* self, GCancellable* cancellable, GError** error) {
    return forwardOrFail(&SecretFunctions::itemLoadSecretSync, gboolean(FALSE), error, self, cancellable);
}

SecretValue* secret_value_new(const gchar* secret, gssize length, const gchar* content_type) {
    const auto& f = secretFunctions();
    return f.loaded ? f.valueNew(secret, length, content_type) : nullptr;
}

const gchar* secret_value_get(SecretValue* value, gsize* length) {
    const auto& f = secretFunctions();
    if (!f.loaded) {
        if (length != nullptr) *length = 0;
        return nullptr;
    }
    return f.valueGet(value, length);
}

void secret_value_unref(gpointer value) {
    const auto& f = secretFunctions();
    if (f.loaded) f.valueUnref(value);
}

void g_object_unref(gpointer object) {
    const auto& f = secretFunctions();
    if (f.loaded) f.objectUnref(object);
}

GCancellable* g_cancellable_new(void) {
    const auto& f = secretFunctions();
    return f.loaded ? f.cancellableNew() : nullptr;
}

void g_cancellable_cancel(GCancellable* cancellable) {
    const auto& f = secretFunctions();
    if (f.loaded) f.cancellableCancel(cancellable);
}

}  // extern "C"
