#pragma once

#include <string>

#include "Code/Common/Models/PluginType.h"

namespace tessaloom {

// What a plugin card reports: a type chip (with its type), a click on the card, the install control,
// the library's status switch and delete, and the captions entry's "open Final Cut Pro".
struct PluginActions {
    enum class Case { pluginType, openDetails, install, switchStatus, deletePlugin, openFCP };

    Case kind = Case::openDetails;
    PluginType type = PluginType::title;  // read only for `pluginType`

    static PluginActions pluginType(PluginType chosen) { return {Case::pluginType, chosen}; }
    static PluginActions openDetails() { return {Case::openDetails}; }
    static PluginActions install() { return {Case::install}; }
    static PluginActions switchStatus() { return {Case::switchStatus}; }
    static PluginActions deletePlugin() { return {Case::deletePlugin}; }
    static PluginActions openFCP() { return {Case::openFCP}; }

    // "openDetails", "pluginType(title)".
    std::string description() const;

    friend bool operator==(const PluginActions& a, const PluginActions& b) {
        return a.kind == b.kind && (a.kind != Case::pluginType || a.type == b.type);
    }
};

}  // namespace tessaloom
