/*
 * Finds, stores and deletes one secret per service and account pair through libsecret's blocking
 * calls. Each operation first takes the thread's cancellable from SecretCancellation, which may
 * throw before the keyring is contacted, then connects to the service and makes its request. What
 * libsecret hands over is held in unique_ptr with a matching deleter, so it is released when a
 * later step throws, and reported errors leave as StorageUnavailableError.
 */
#include "Platform/Storage/LibsecretBackend.h"

// libsecret's headers use old-style casts and unused parameters in inline helpers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <libsecret/secret.h>
#pragma GCC diagnostic pop

#include <memory>

#include "BaseKit/StorageUnavailableError.h"
#include "Platform/Storage/SecretCancellation.h"

namespace platform {

namespace {

// Static, so the returned pointer stays valid after the call. With SECRET_SCHEMA_NONE the schema
// name is matched along with the attributes, so renaming it would hide items already stored. The
// null entry ends the attribute list.
const SecretSchema* schema() {
    static const SecretSchema value = {
        LibsecretBackend::schemaName,
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &value;
}

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPointer = std::unique_ptr<T, GObjectRelease>;

struct HashTableRelease {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
// The search result owns both the list nodes and a reference to each item; freeing only the nodes
// would leak the items.
struct ListRelease {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
struct ValueRelease {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};

// The attribute table borrows the texts; they outlive every call below.
std::unique_ptr<GHashTable, HashTableRelease> attributes(const std::string& service, const std::string& account) {
    std::unique_ptr<GHashTable, HashTableRelease> table(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(table.get(), const_cast<char*>("service"), const_cast<char*>(service.c_str()));
    g_hash_table_insert(table.get(), const_cast<char*>("account"), const_cast<char*>(account.c_str()));
    return table;
}

// Takes ownership of `error`, which may be null. The message is copied before the error is freed:
// step "store an item" with message "timed out" gives "The keyring could not store an item: timed
// out."
[[noreturn]] void unavailable(const std::string& step, GError* error) {
    std::string detail = "The keyring could not " + step;
    if (error) {
        detail += ": ";
        detail += error->message;
        g_error_free(error);
    }
    throw basekit::StorageUnavailableError(detail + ".");
}

GObjectPointer<SecretService> service(GCancellable* cancellable) {
    GError* error = nullptr;
    auto* handle = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable, &error);
    if (!handle) unavailable("be reached", error);
    return GObjectPointer<SecretService>(handle);
}

}  // namespace

std::optional<basekit::Bytes> LibsecretBackend::lookup(const std::string& serviceName, const std::string& account) {
    // A read the application gives up (it quits) ends here, or in the call under way, as "unavailable".
    GCancellable* cancellable = SecretCancellation::forCurrentCalls();
    const auto secrets = service(cancellable);
    const auto query = attributes(serviceName, account);
    GError* error = nullptr;
    // SECRET_SEARCH_ALL includes locked items: the plain password lookup would skip them and answer
    // "absent", which callers would take as "signed out".
    std::unique_ptr<GList, ListRelease> items(secret_service_search_sync(
        secrets.get(), schema(), query.get(),
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), cancellable, &error));
    // Checked before the empty list, because a failed search also returns null and would otherwise
    // pass for "no such item".
    if (error) unavailable("search its items", error);
    if (!items) return std::nullopt;
    // The first unlocked item wins: for a locked item followed by an unlocked one, the second is
    // returned.
    for (GList* node = items.get(); node; node = node->next) {
        auto* item = static_cast<SecretItem*>(node->data);
        if (secret_item_get_locked(item)) continue;
        std::unique_ptr<SecretValue, ValueRelease> value(secret_item_get_secret(item));
        // The search can return an item without its secret loaded, so it is fetched singly here;
        // `error` is still null from the check above.
        if (!value) {
            if (!secret_item_load_secret_sync(item, cancellable, &error)) unavailable("read an item", error);
            value.reset(secret_item_get_secret(item));
            if (!value) unavailable("read an item", nullptr);
        }
        gsize length = 0;
        const gchar* bytes = secret_value_get(value.get(), &length);
        // Copied by length, so zero bytes survive and an empty secret gives empty Bytes rather
        // than nullopt. The source buffer belongs to `value`, which is released on return.
        basekit::Bytes result(length);
        for (gsize i = 0; i < length; ++i) result[i] = static_cast<std::byte>(bytes[i]);
        return result;
    }
    throw basekit::StorageUnavailableError("The keyring holding the item is locked.");
}

void LibsecretBackend::store(const std::string& serviceName, const std::string& account, const basekit::Bytes& secret) {
    GCancellable* cancellable = SecretCancellation::forCurrentCalls();
    const auto secrets = service(cancellable);
    GError* error = nullptr;
    GObjectPointer<SecretCollection> collection(secret_collection_for_alias_sync(
        secrets.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, &error));
    // Null without an error means that no collection has the default alias, hence the separate
    // check after this one.
    if (error) unavailable("open its default collection", error);
    if (!collection) throw basekit::StorageUnavailableError("The keyring has no default collection.");
    if (secret_collection_get_locked(collection.get())) {
        throw basekit::StorageUnavailableError("The keyring's default collection is locked.");
    }
    // The explicit length lets the secret contain zero bytes; it is not treated as a terminated
    // string.
    std::unique_ptr<SecretValue, ValueRelease> value(secret_value_new(
        reinterpret_cast<const gchar*>(secret.data()), static_cast<gssize>(secret.size()), "application/octet-stream"));
    const auto itemAttributes = attributes(serviceName, account);
    const std::string label = serviceName + " " + account;
    // SECRET_ITEM_CREATE_REPLACE overwrites an item with the same attributes instead of adding a
    // duplicate. The label is only for display; lookups go by the attributes.
    GObjectPointer<SecretItem> item(secret_item_create_sync(collection.get(), schema(), itemAttributes.get(),
                                                            label.c_str(), value.get(), SECRET_ITEM_CREATE_REPLACE,
                                                            cancellable, &error));
    if (!item) unavailable("store an item", error);
}

void LibsecretBackend::clear(const std::string& serviceName, const std::string& account) {
    GCancellable* cancellable = SecretCancellation::forCurrentCalls();
    const auto secrets = service(cancellable);
    const auto query = attributes(serviceName, account);
    GError* error = nullptr;
    // The result is ignored because it is also false when nothing matched; only `error` marks a
    // failure.
    secret_service_clear_sync(secrets.get(), schema(), query.get(), cancellable, &error);
    if (error) unavailable("delete an item", error);
}

}  // namespace platform
