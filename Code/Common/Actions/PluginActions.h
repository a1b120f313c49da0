/*
 * Declares the value types that carry a plugin's download, removal and page loading. The request
 * to download holds the whole Plugin, while the progress, completion and failure records hold only
 * its id, so a handler matches them to the plugin by that id. Several types share the same single
 * member and differ by type alone.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Code/Common/Models/Plugin.h"
#include "UnaflowCore/store/RecordDescription.h"

// The actions of installing, uninstalling and the plugin page.
namespace tessaloom::Actions {

struct DownloadPlugin {
    Plugin plugin;
    std::string description() const { return unaflow::RecordDescription("DownloadPlugin").field("plugin", plugin).str(); }
    friend bool operator==(const DownloadPlugin&, const DownloadPlugin&) = default;
};

struct UpdatePluginDownloading {
    Plugin::Id id;
    // The range is the sender's duty: the value is stored, compared and printed without clamping.
    double progress = 0;  // 0 to 1
    // The sign-in the download was started in (DownloadForm::signIn then).
    std::uint64_t signIn = 0;
    // The sign-in is printed and compared too, so progress 0.5 reported under sign-in 2 differs
    // from 0.5 under sign-in 3. That lets a late report from an earlier sign-in be told from a
    // current one.
    std::string description() const {
        return unaflow::RecordDescription("UpdatePluginDownloading")
            .field("id", id)
            .field("progress", progress)
            .field("signIn", signIn)
            .str();
    }
    friend bool operator==(const UpdatePluginDownloading&, const UpdatePluginDownloading&) = default;
};

struct PluginDownloaded {
    Plugin::Id id;
    // One plugin may come with several paths. Equality depends on their order, and an empty list
    // is accepted.
    std::vector<std::filesystem::path> pluginURLs;
    std::string description() const {
        return unaflow::RecordDescription("PluginDownloaded").field("id", id).field("pluginURLs", pluginURLs).str();
    }
    friend bool operator==(const PluginDownloaded&, const PluginDownloaded&) = default;
};

struct DownloadPluginError {
    Plugin::Id id;
    // The failure travels as plain text, so the action can be copied, compared and printed, but
    // handlers cannot tell kinds of error apart by type.
    std::string error;
    std::string description() const {
        return unaflow::RecordDescription("DownloadPluginError").field("id", id).field("error", error).str();
    }
    friend bool operator==(const DownloadPluginError&, const DownloadPluginError&) = default;
};

struct UnistallPlugin {
    Plugin::Id id;
    std::string description() const { return unaflow::RecordDescription("UnistallPlugin").field("id", id).str(); }
    friend bool operator==(const UnistallPlugin&, const UnistallPlugin&) = default;
};

// Carries the same id as UnistallPlugin and PluginDeleted, yet each is a separate type, and the
// operators here compare only within one type.
struct DeletePlugin {
    Plugin::Id id;
    std::string description() const { return unaflow::RecordDescription("DeletePlugin").field("id", id).str(); }
    friend bool operator==(const DeletePlugin&, const DeletePlugin&) = default;
};

struct PluginDeleted {
    Plugin::Id id;
    std::string description() const { return unaflow::RecordDescription("PluginDeleted").field("id", id).str(); }
    friend bool operator==(const PluginDeleted&, const PluginDeleted&) = default;
};

// Carries no id, since it is not about a single plugin.
struct DeleteAllPluginsDirectories {
    friend bool operator==(const DeleteAllPluginsDirectories&, const DeleteAllPluginsDirectories&) = default;
};

struct LoadPluginDetails {
    Plugin::Id id;
    std::string description() const { return unaflow::RecordDescription("LoadPluginDetails").field("id", id).str(); }
    friend bool operator==(const LoadPluginDetails&, const LoadPluginDetails&) = default;
};

struct LoadPluginReccomendations {
    Plugin::Id id;
    std::string description() const {
        return unaflow::RecordDescription("LoadPluginReccomendations").field("id", id).str();
    }
    friend bool operator==(const LoadPluginReccomendations&, const LoadPluginReccomendations&) = default;
};

}  // namespace tessaloom::Actions
