#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_set.h>

#include "BaseKit/EquatableNoop.h"
#include "BaseKit/StorableValue.h"
#include "Code/Common/Entities/PluginDictionary.h"
#include "Code/Common/Installation/LaunchAgentService.h"
#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"
#include "Code/Common/Models/PluginType.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/CopyOnWrite.h"

namespace tessaloom {

// Every plugin the application knows, by identifier, with the files installed for each; the plugins
// of each category and plugin type in the order their pages arrived. `byId` outlives the process in
// the keychain item "allPluginsStorage" and is saved whole, once per reduced action that changes it,
// however many plugins the action brings, and never for an action that changes nothing (a page
// that brings the plugins as they are stored). The save hands the keychain a copy-on-write snapshot
// that its writer thread encodes, so neither the encoding nor the keyring holds the store's lock.
//
// The dictionary is bounded: every installed plugin stays, and of the others only the
// maxRememberedPlugins most recently seen (brought by a page, a section or a plugin's own answer);
// older ones are forgotten as newer arrive, so the keychain item, and the start-up read of it, never
// grow past that however much a backend sends. Entries of the stored item this version cannot read
// are kept in it as they were (PluginDictionary) and never count against the bound.
//
// A newer copy of a plugin is merged into the stored one (Plugin::merging), so a page reloaded from
// the backend, whose plugins carry no files, keeps the installed files.
//
// Signing out (Actions::Logout, and Actions::DeleteAllPluginsDirectories alike) removes every
// installed file inside the reduction, those recorded by stored entries this version cannot read
// included (their absolute paths without control characters; the rest is refused with a line), before dispatch returns: each path goes through the removal
// given at construction, which deletes only inside the Motion Templates folder and never follows a
// link out of it; a refused or failed removal is printed as one line and the next path follows.
// Every list is then emptied (the plugins themselves stay) and saved, and finally the manifest is
// removed and the clean-up agent unregistered. The agent's systemctl calls are bounded by the
// registrar's time-out, which is what makes running them under the store's lock safe. This is the
// only place a sign-out touches the manifest and the agent.
//
// Actions::PluginDeleted forgets the deleted plugin's installed files (the plugin itself stays), so
// the dictionary no longer counts it as installed and the last deletion leaves nothing installed.
// The forgotten paths are kept beside the dictionary, in memory only, until the next deletion: the
// download middleware, which sees the state after this reduction, removes them from disk.
struct AllPlugins {
    using Ids = tsl::ordered_set<Plugin::Id>;
    using RemoveItem = std::function<void(const std::filesystem::path&)>;

    basekit::StorableValue<PluginDictionary> storedById;
    unaflow::CopyOnWrite<std::unordered_map<Category::Id, Ids>> byCategoryId;
    unaflow::CopyOnWrite<std::unordered_map<PluginType, Ids>> byPluginType;

    static constexpr const char* storageKey = "allPluginsStorage";
    // Plugins without installed files kept beyond those of the newest answers: a long browse of the
    // catalogue, far more than any screen shows at once.
    static constexpr std::size_t maxRememberedPlugins = 3000;

    // In memory only, with no agent service and no removal: for previews and resets.
    AllPlugins();
    // Restores `byId` from `keychain` (nothing stored or unreadable: empty; unavailable: empty in
    // memory and the stored item left alone).
    AllPlugins(std::shared_ptr<basekit::SafetyStorage> keychain, std::shared_ptr<LaunchAgentService> launchAgent,
               RemoveItem removeItem);

    static AllPlugins initial() { return {}; }

    const PluginDictionary::Map& byId() const { return *storedById.wrappedValue().plugins; }

    // The installed files the latest Actions::PluginDeleted took from plugin `id`; none for any
    // other plugin.
    std::vector<std::filesystem::path> filesOfDeletedPlugin(const Plugin::Id& id) const {
        return deletedPlugin_ && deletedPlugin_->id == id ? deletedPlugin_->files : std::vector<std::filesystem::path>{};
    }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const AllPlugins&, const AllPlugins&) = default;

private:
    void mergeAll(const std::vector<Plugin>& plugins);
    void replaceStored(PluginDictionary dictionary, bool changed);
    void removeInstalledFiles();
    void removeItems(const std::vector<std::filesystem::path>& paths) const;
    void forgetFilesOf(const Plugin::Id& id);

    struct DeletedPlugin {
        Plugin::Id id;
        std::vector<std::filesystem::path> files;
        friend bool operator==(const DeletedPlugin&, const DeletedPlugin&) = default;
    };

    basekit::EquatableNoop<std::shared_ptr<LaunchAgentService>> launchAgent_;
    basekit::EquatableNoop<RemoveItem> removeItem_;
    std::optional<DeletedPlugin> deletedPlugin_;
};

}  // namespace tessaloom
