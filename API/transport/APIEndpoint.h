/*
 * Represents one backend endpoint as a small value: a case plus an id. Callers obtain one through
 * the named factories, since the constructor is private, and path() later turns it into text. The
 * factories decide which cases take an id, so a route that needs one cannot be requested without
 * it.
 */
#pragma once

#include <cstdint>
#include <string>

namespace api {

// The backend's endpoints. path() is the text that follows "/api" in the address; identifiers are
// written as plain decimal digits, with a leading minus sign for a negative number.
class APIEndpoint {
public:
    // Adding an endpoint takes three steps: an enumerator here, a factory below and a branch in
    // path(); without the branch its path is empty.
    enum class Case {
        session,
        oauth,
        registration,
        passwordReset,
        email,
        password,
        user,
        userPlugins,
        plugins,
        plugin,
        recommendations,
        download,
        pluginPreviewSections,
        pluginPreviews,
        categories,
        categoryPlugins,
        sections,
        sectionItems,
        settingsLinks,
        tempAttachments,
        subtitlesJobs,
        subtitlesJob,
    };

    static APIEndpoint session() { return APIEndpoint(Case::session); }
    static APIEndpoint oauth() { return APIEndpoint(Case::oauth); }
    static APIEndpoint registration() { return APIEndpoint(Case::registration); }
    static APIEndpoint passwordReset() { return APIEndpoint(Case::passwordReset); }
    static APIEndpoint email() { return APIEndpoint(Case::email); }
    static APIEndpoint password() { return APIEndpoint(Case::password); }
    // The id is stored unchecked, so zero or a negative number goes into the path as given:
    // user(-1) gives "/v1/users/-1".
    static APIEndpoint user(std::int64_t id) { return APIEndpoint(Case::user, id); }
    static APIEndpoint userPlugins(std::int64_t id) { return APIEndpoint(Case::userPlugins, id); }
    static APIEndpoint plugins() { return APIEndpoint(Case::plugins); }
    static APIEndpoint plugin(std::int64_t id) { return APIEndpoint(Case::plugin, id); }
    static APIEndpoint recommendations(std::int64_t id) { return APIEndpoint(Case::recommendations, id); }
    static APIEndpoint download(std::int64_t id) { return APIEndpoint(Case::download, id); }
    static APIEndpoint pluginPreviewSections(std::int64_t id) { return APIEndpoint(Case::pluginPreviewSections, id); }
    static APIEndpoint pluginPreviews(std::int64_t id) { return APIEndpoint(Case::pluginPreviews, id); }
    static APIEndpoint categories() { return APIEndpoint(Case::categories); }
    static APIEndpoint categoryPlugins(std::int64_t id) { return APIEndpoint(Case::categoryPlugins, id); }
    static APIEndpoint sections() { return APIEndpoint(Case::sections); }
    static APIEndpoint sectionItems(std::int64_t id) { return APIEndpoint(Case::sectionItems, id); }
    static APIEndpoint settingsLinks() { return APIEndpoint(Case::settingsLinks); }
    static APIEndpoint tempAttachments() { return APIEndpoint(Case::tempAttachments); }
    static APIEndpoint subtitlesJobs() { return APIEndpoint(Case::subtitlesJobs); }
    static APIEndpoint subtitlesJob(std::int64_t id) { return APIEndpoint(Case::subtitlesJob, id); }

    // Tells which route this is but not for which record; the id shows only in path() and in
    // equality.
    Case value() const { return case_; }
    std::string path() const;

    // Compares case and id together: plugin(7) differs from plugin(8), and also from download(7).
    bool operator==(const APIEndpoint&) const = default;

private:
    // The default of 0 serves the cases without an id, whose paths never read it, and keeps two
    // such endpoints equal.
    explicit APIEndpoint(Case value, std::int64_t id = 0) : case_(value), id_(id) {}

    Case case_;
    std::int64_t id_;
};

}  // namespace api
