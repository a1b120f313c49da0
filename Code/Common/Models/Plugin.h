#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "API/models/Media.h"
#include "API/models/PluginStorable.h"
#include "BaseKit/Decoder.h"
#include "BaseKit/S3MediaResource.h"
#include "Code/Common/Models/PluginType.h"
#include "Code/Common/Models/Tutorial.h"

namespace tessaloom {

// One marketplace template, with the files that installing it placed on the machine.
struct Plugin {
    struct Id {
        std::int64_t value = 0;
        friend bool operator==(const Id&, const Id&) = default;
        std::string description() const;

        // {"value": n}: also the key form of the stored dictionary of plugins.
        template <class BasicJson>
        friend void to_json(BasicJson& json, const Id& id) {
            json = BasicJson::object();
            json["value"] = id.value;
        }
        static Id decode(const basekit::Decoder& decoder) { return Id{decoder.container().decode<std::int64_t>("value")}; }
    };

    Id id;
    std::string name;
    std::string description;
    std::optional<basekit::S3MediaResource> image;
    std::vector<PluginType> type;
    std::string shortDescription;
    std::string descriptionTitle;
    std::string descriptionVideoURL;
    std::string userGuideURL;
    std::optional<Tutorial> tutorial;
    std::string previewSectionTitle;
    std::string compatible;
    // Changed (to a fresh UUID) by a screen that removes the installed files, so the stored entry
    // changes even though the merge rule keeps the stored file list.
    std::string triggerValue;
    // Absolute paths of the installed files and folders; empty when not installed.
    std::vector<std::filesystem::path> fileURLs;

    Plugin() = default;
    // From the backend's record: unknown kinds are dropped, and a converted plugin carries no
    // installed files (the stored entry keeps them through merging).
    explicit Plugin(const api::PluginStorable& storable);

    // The placeholder of loading screens: a random identifier from 0 to 9,999,999.
    static Plugin makeFake();

    // The stored plugin (this) with a newly arrived copy taken in: texts, the tutorial and the files
    // of `newer` when it has them, else the stored ones; everything else from `newer`.
    Plugin merging(const Plugin& newer) const;

    // The record's own text, for the logs (the `description` field is the plugin's long text).
    std::string describe() const;

    friend bool operator==(const Plugin&, const Plugin&) = default;

    // "image" and "tutorial" are left out when none and may be missing when read; every other key
    // is required, and an unknown kind fails the plugin.
    template <class BasicJson>
    friend void to_json(BasicJson& json, const Plugin& plugin) {
        json = BasicJson::object();
        to_json(json["id"], plugin.id);
        json["name"] = plugin.name;
        json["description"] = plugin.description;
        if (plugin.image) to_json(json["image"], *plugin.image);
        json["type"] = BasicJson::array();
        for (const PluginType kind : plugin.type) json["type"].push_back(std::string(rawValue(kind)));
        json["shortDescription"] = plugin.shortDescription;
        json["descriptionTitle"] = plugin.descriptionTitle;
        json["descriptionVideoURL"] = plugin.descriptionVideoURL;
        json["userGuideURL"] = plugin.userGuideURL;
        if (plugin.tutorial) to_json(json["tutorial"], *plugin.tutorial);
        json["previewSectionTitle"] = plugin.previewSectionTitle;
        json["compatible"] = plugin.compatible;
        json["triggerValue"] = plugin.triggerValue;
        json["fileURLs"] = BasicJson::array();
        for (const auto& file : plugin.fileURLs) json["fileURLs"].push_back(file.string());
    }
    static Plugin decode(const basekit::Decoder& decoder);
};

// The image of a backend media record: keyed by its media address, else its signed one, with the
// bucket and delivery base the backend client holds at the moment of the call.
basekit::S3MediaResource makeMediaResource(const api::Media& media);

std::string describe(const Plugin& plugin);

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::Plugin::Id> {
    std::size_t operator()(const tessaloom::Plugin::Id& id) const noexcept { return std::hash<std::int64_t>{}(id.value); }
};

template <>
struct std::hash<tessaloom::Plugin> {
    std::size_t operator()(const tessaloom::Plugin& plugin) const noexcept;
};
