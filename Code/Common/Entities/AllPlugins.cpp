/*
 * Keeps the stored plugin dictionary in step with the store's actions. Plugins that arrive alone
 * or inside sections go through mergeAll, which merges them into a copy, renews the recency order,
 * trims the excess and puts the copy back with replaceStored. Nested pages touch only the ordered
 * lists held in memory. Downloads and deletions change a stored plugin's file list, and signing
 * out goes to removeInstalledFiles, which also reaches the disk and the launch agent. Each path
 * gathers its changes before it writes, so an action leads to one save at most.
 */
#include "Code/Common/Entities/AllPlugins.h"

#include <exception>
#include <iostream>
#include <unordered_set>

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/Catalog/SectionItem.h"
#include "Code/Common/Models/Section.h"
#include "Unaflow/actions/DeleteItem.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/DidLoadNestedItems.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/entities/DictionaryAppend.h"
#include "Unaflow/entities/EntityDictionary.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace tessaloom {

namespace {

// Keeps the order of the items and any duplicates; markSeen later drops the repeats.
std::vector<Plugin> pluginsOf(const std::vector<SectionItem>& items) {
    std::vector<Plugin> plugins;
    for (const auto& item : items) {
        if (const Plugin* plugin = item.plugin()) plugins.push_back(*plugin);
    }
    return plugins;
}

// Needs a non-null pointer, as std::rethrow_exception does. Handlers are tried from the top, so a
// localized description wins over what(), and something that is no exception type still gets a
// text.
std::string describeFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const unaflow::LocalizedError& error) {
        return error.localizedDescription();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "An installed item could not be removed.";
    }
}

// The identifiers of `seen` become the most recently seen, in their order, after every other one.
void markSeen(PluginDictionary& dictionary, const std::vector<Plugin>& seen) {
    // With the order [a, b, c] and seen [c, a, c], the first loop keeps [b] and the second appends
    // c and a. The set lets a repeat through only once: erasing c again returns 0, so the result
    // is [b, c, a].
    std::unordered_set<Plugin::Id> newest;
    newest.reserve(seen.size());
    for (const auto& plugin : seen) newest.insert(plugin.id);
    std::vector<Plugin::Id> order;
    order.reserve(dictionary.plugins->size());
    for (const auto& id : dictionary.orderedIds()) {
        if (!newest.contains(id)) order.push_back(id);
    }
    for (const auto& plugin : seen) {
        if (newest.erase(plugin.id) > 0) order.push_back(plugin.id);
    }
    dictionary.recency = std::move(order);
}

// Forgets the least recently seen plugins without installed files beyond `bound`; true when any went.
bool forgetBeyond(PluginDictionary& dictionary, std::size_t bound) {
    const auto& plugins = *dictionary.plugins;
    std::size_t notInstalled = 0;
    for (const auto& [id, plugin] : plugins) notInstalled += plugin.fileURLs.empty() ? 1 : 0;
    if (notInstalled <= bound) return false;
    // With a bound of 2 and the order [a, x, b, c], where only x has files, three are not
    // installed and the excess is 1. The loop erases a, the oldest, and keeps x, b and c.
    // Installed plugins never use up the excess.
    std::size_t excess = notInstalled - bound;
    const auto order = dictionary.orderedIds();
    std::vector<Plugin::Id> kept;
    kept.reserve(order.size() - excess);
    // From here the map must be reached through this reference, because `plugins` may still refer
    // to the buffer as it was before unsharing. The loop runs over the separate `order`, so
    // erasing does not disturb it.
    auto& map = dictionary.plugins.mutate();
    for (const auto& id : order) {
        if (excess > 0 && map.at(id).fileURLs.empty()) {
            map.erase(id);
            --excess;
        } else {
            kept.push_back(id);
        }
    }
    dictionary.recency = std::move(kept);
    return true;
}

}  // namespace

AllPlugins::AllPlugins() : storedById(storageKey, PluginDictionary{}, nullptr) {}

AllPlugins::AllPlugins(std::shared_ptr<basekit::SafetyStorage> keychain, std::shared_ptr<LaunchAgentService> launchAgent,
                       RemoveItem removeItem)
    : storedById(storageKey, PluginDictionary{}, std::move(keychain)),
      launchAgent_{std::move(launchAgent)},
      removeItem_{std::move(removeItem)} {}

void AllPlugins::replaceStored(PluginDictionary dictionary, bool changed) {
    // Both branches replace the whole value; `changed` decides only whether the keychain is
    // written.
    if (changed) storedById.setWrappedValue(std::move(dictionary));
    else storedById.setWithoutSaving(std::move(dictionary));
}

void AllPlugins::mergeAll(const std::vector<Plugin>& plugins) {
    if (plugins.empty()) return;  // nothing changes, nothing to save
    // All work is done on this copy, so the stored value stays as it was until replaceStored.
    PluginDictionary dictionary = storedById.wrappedValue();
    bool changed = false;
    for (const auto& plugin : plugins) {
        // As unaflow::insert merges: the stored plugin takes the newer copy in, twice.
        const auto stored = dictionary.plugins->find(plugin.id);
        if (stored == dictionary.plugins->end()) {
            dictionary.plugins.mutate().insert_or_assign(plugin.id, plugin);
            changed = true;
            continue;
        }
        // The merge is finished before mutate() below, which may move the map to a new buffer and
        // leave `stored` pointing into the old one. The next round looks its plugin up afresh.
        Plugin merged = stored->second.merging(stored->second.merging(plugin));
        // An equal result counts as no change, which is what spares a save when a page repeats
        // known plugins.
        if (merged == stored->second) continue;
        dictionary.plugins.mutate().insert_or_assign(plugin.id, std::move(merged));
        changed = true;
    }
    // Comes after the merging loop, so every identifier it puts in the order has an entry, and
    // before the trimming, so the plugins just seen are the last to be forgotten.
    markSeen(dictionary, plugins);
    // Forgetting has to be saved even when no plugin was merged, or the stored item would keep the
    // dropped entries.
    if (forgetBeyond(dictionary, maxRememberedPlugins)) changed = true;
    // Only what was seen when changed nothing else: kept in memory, carried by the next save.
    replaceStored(std::move(dictionary), changed);
}

void AllPlugins::reduce(const unaflow::AnyAction& action) {
    if (const auto* sections = action.as<unaflow::Actions::DidLoadItems<Section>>()) {
        // The plugins of all sections are gathered first, so that the whole page costs one merge
        // and one save rather than one for each section.
        std::vector<Plugin> plugins;
        for (const auto& section : sections->items) {
            auto ofSection = pluginsOf(section.items);
            plugins.insert(plugins.end(), ofSection.begin(), ofSection.end());
        }
        mergeAll(plugins);
    } else if (const auto* section = action.as<unaflow::Actions::DidLoadItem<Section>>()) {
        mergeAll(pluginsOf(section->item.items));
    } else if (const auto* loaded = action.as<unaflow::Actions::DidLoadItems<Plugin>>()) {
        mergeAll(loaded->items);
    } else if (const auto* one = action.as<unaflow::Actions::DidLoadItem<Plugin>>()) {
        mergeAll({one->item});
    } else if (const auto* updated = action.as<unaflow::Actions::DidUpdateItem<Plugin>>()) {
        mergeAll({updated->item});
    } else if (const auto* deleted = action.as<unaflow::Actions::DeleteItem<Plugin>>()) {
        // Leaves before mutate() when the plugin is unknown, as there would be nothing to save.
        if (!byId().contains(deleted->item.id)) return;
        storedById.mutate([&deleted](PluginDictionary& dictionary) { dictionary.plugins.mutate().erase(deleted->item.id); });
    } else if (const auto* byCategory = action.as<unaflow::Actions::DidLoadNestedItems<Category::Id, Plugin>>()) {
        unaflow::append(byCategoryId.mutate(), byCategory->items, byCategory->parentId);
    } else if (const auto* byType = action.as<unaflow::Actions::DidLoadNestedItems<PluginType, Plugin>>()) {
        unaflow::append(byPluginType.mutate(), byType->items, byType->parentId);
    } else if (const auto* items = action.as<unaflow::Actions::DidLoadItems<SectionItem>>()) {
        mergeAll(pluginsOf(items->items));
    } else if (const auto* downloaded = action.as<Actions::PluginDownloaded>()) {
        const auto stored = byId().find(downloaded->id);
        // A download for a plugin that is not stored is dropped, since there is no entry to hold
        // its files.
        if (stored == byId().end()) return;
        if (stored->second.fileURLs == downloaded->pluginURLs) return;
        // Changed as a copy, because `stored` points into the dictionary that the mutation below
        // rewrites.
        Plugin plugin = stored->second;
        plugin.fileURLs = downloaded->pluginURLs;
        storedById.mutate([&plugin](PluginDictionary& dictionary) {
            dictionary.plugins.mutate().insert_or_assign(plugin.id, std::move(plugin));
        });
    } else if (const auto* pluginDeleted = action.as<Actions::PluginDeleted>()) {
        forgetFilesOf(pluginDeleted->id);
    } else if (action.as<Actions::Logout>() || action.as<Actions::DeleteAllPluginsDirectories>()) {
        removeInstalledFiles();
    }
}

void AllPlugins::forgetFilesOf(const Plugin::Id& id) {
    // Set before the early return, so that a plugin with no files replaces the record of the
    // previous deletion and filesOfDeletedPlugin gives an empty list for both.
    deletedPlugin_ = DeletedPlugin{id, {}};
    const auto stored = byId().find(id);
    if (stored == byId().end() || stored->second.fileURLs.empty()) return;
    // The paths must be copied out before the next statement clears them.
    deletedPlugin_->files = stored->second.fileURLs;
    storedById.mutate([&id](PluginDictionary& dictionary) { dictionary.plugins.mutate().at(id).fileURLs.clear(); });
}

void AllPlugins::removeItems(const std::vector<std::filesystem::path>& paths) const {
    for (const auto& path : paths) {
        // After default construction there is no removal to call, so nothing is deleted, yet
        // removeInstalledFiles still empties the lists.
        if (!removeItem_.wrappedValue) return;
        try {
            // The try block is inside the loop so that an exception ends the work on this path
            // only and never leaves the reduction.
            removeItem_.wrappedValue(path);
        } catch (...) {
            std::cout << describeFailure(std::current_exception()) << std::endl;
        }
    }
}

void AllPlugins::removeInstalledFiles() {
    // One copy, emptied while the stored dictionary (unchanged until the end) is visited.
    bool emptied = false;
    PluginDictionary result = storedById.wrappedValue();
    for (const auto& [id, plugin] : byId()) {
        if (plugin.fileURLs.empty()) continue;
        removeItems(plugin.fileURLs);
        result.plugins.mutate().at(id).fileURLs.clear();
        emptied = true;
    }
    // Entries this version cannot read still say what was installed for them; their lists are
    // emptied as the others are, the rest of each entry kept as stored.
    for (std::size_t index = 0; index < result.unreadable->size(); ++index) {
        const auto& entry = result.unreadable->at(index);
        // Only an object can hold a file list; entries of another shape stay untouched.
        if (!entry.value.is_object()) continue;
        const auto list = entry.value.find("fileURLs");
        if (list == entry.value.end() || !list->is_array() || list->empty()) continue;
        const auto files = PluginDictionary::recordedFiles(entry);
        // recordedFiles leaves out the paths it does not accept, so the difference in size is the
        // number refused: three recorded and two returned prints 1.
        if (files.size() != list->size()) {
            std::cout << "[AllPlugins] Refused to remove " << list->size() - files.size()
                      << " recorded path(s) of an unreadable stored plugin: not a plain absolute path." << std::endl;
        }
        removeItems(std::vector<std::filesystem::path>(files.begin(), files.end()));
        // Written through the index because `entry` and `list` refer to the buffer as it was
        // before mutate(); neither is used after this.
        result.unreadable.mutate().at(index).value["fileURLs"] = nlohmann::ordered_json::array();
        emptied = true;
    }
    // One save for the whole sign-out, as for every reduced action.
    if (emptied) storedById.setWrappedValue(std::move(result));
    // Does not depend on `emptied`: signing out with no installed files still removes the manifest
    // and the agent. Without an agent service this step is skipped.
    if (const auto& agent = launchAgent_.wrappedValue) {
        agent->removeManifest();
        agent->uninstallAgent();
    }
}

}  // namespace tessaloom
