#include "Code/Common/Entities/AllPlugins.h"

#include <exception>
#include <iostream>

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

std::vector<Plugin> pluginsOf(const std::vector<SectionItem>& items) {
    std::vector<Plugin> plugins;
    for (const auto& item : items) {
        if (const Plugin* plugin = item.plugin()) plugins.push_back(*plugin);
    }
    return plugins;
}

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

}  // namespace

AllPlugins::AllPlugins() : storedById(storageKey, PluginDictionary{}, nullptr) {}

AllPlugins::AllPlugins(std::shared_ptr<basekit::SafetyStorage> keychain, std::shared_ptr<LaunchAgentService> launchAgent,
                       RemoveItem removeItem)
    : storedById(storageKey, PluginDictionary{}, std::move(keychain)),
      launchAgent_{std::move(launchAgent)},
      removeItem_{std::move(removeItem)} {}

void AllPlugins::mergeAll(const std::vector<Plugin>& plugins) {
    if (plugins.empty()) return;  // nothing changes, nothing to save
    storedById.mutate([&plugins](PluginDictionary& dictionary) { unaflow::insert(dictionary.plugins, plugins); });
}

void AllPlugins::reduce(const unaflow::AnyAction& action) {
    if (const auto* sections = action.as<unaflow::Actions::DidLoadItems<Section>>()) {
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
        storedById.mutate([&deleted](PluginDictionary& dictionary) { dictionary.plugins.mutate().erase(deleted->item.id); });
    } else if (const auto* byCategory = action.as<unaflow::Actions::DidLoadNestedItems<Category::Id, Plugin>>()) {
        unaflow::append(byCategoryId.mutate(), byCategory->items, byCategory->parentId);
    } else if (const auto* byType = action.as<unaflow::Actions::DidLoadNestedItems<PluginType, Plugin>>()) {
        unaflow::append(byPluginType.mutate(), byType->items, byType->parentId);
    } else if (const auto* items = action.as<unaflow::Actions::DidLoadItems<SectionItem>>()) {
        mergeAll(pluginsOf(items->items));
    } else if (const auto* downloaded = action.as<Actions::PluginDownloaded>()) {
        const auto stored = byId().find(downloaded->id);
        if (stored == byId().end()) return;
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
    deletedPlugin_ = DeletedPlugin{id, {}};
    const auto stored = byId().find(id);
    if (stored == byId().end() || stored->second.fileURLs.empty()) return;
    deletedPlugin_->files = stored->second.fileURLs;
    storedById.mutate([&id](PluginDictionary& dictionary) { dictionary.plugins.mutate().at(id).fileURLs.clear(); });
}

void AllPlugins::removeInstalledFiles() {
    // One copy, emptied while the stored dictionary (unchanged until the end) is visited.
    bool emptied = false;
    PluginDictionary::Map result = byId();
    for (const auto& [id, plugin] : byId()) {
        if (plugin.fileURLs.empty()) continue;
        for (const auto& path : plugin.fileURLs) {
            if (!removeItem_.wrappedValue) break;
            try {
                removeItem_.wrappedValue(path);
            } catch (...) {
                std::cout << describeFailure(std::current_exception()) << std::endl;
            }
        }
        result.at(id).fileURLs.clear();
        emptied = true;
    }
    // One save for the whole sign-out, as for every reduced action.
    if (emptied) storedById.setWrappedValue(PluginDictionary{std::move(result)});
    if (const auto& agent = launchAgent_.wrappedValue) {
        agent->removeManifest();
        agent->uninstallAgent();
    }
}

}  // namespace tessaloom
