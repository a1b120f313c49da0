/*
 * Builds the request path of an endpoint from its case and, where the route names a record, its
 * id. For example, pluginPreviews(7) gives "/v1/plugin_preview_sections/7/plugin_previews".
 */
#include "API/transport/APIEndpoint.h"

#include <charconv>

namespace api {

namespace {

std::string decimal(std::int64_t value) {
    // The longest std::int64_t text is 20 characters, sign included, so 24 always suffice and the
    // conversion cannot run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built from the range it reports.
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string APIEndpoint::path() const {
    switch (case_) {
        case Case::session: return "/v1/auth/session";
        case Case::oauth: return "/v1/auth/oauth";
        case Case::registration: return "/v1/auth/registration";
        case Case::passwordReset: return "/v1/auth/password_reset";
        case Case::email: return "/v1/auth/email";
        case Case::password: return "/v1/auth/password";
        case Case::user: return "/v1/users/" + decimal(id_);
        case Case::userPlugins: return "/v1/users/" + decimal(id_) + "/plugins";
        case Case::plugins: return "/v1/plugins";
        case Case::plugin: return "/v1/plugins/" + decimal(id_);
        case Case::recommendations: return "/v1/plugins/" + decimal(id_) + "/recommendations";
        case Case::download: return "/v1/plugins/" + decimal(id_) + "/download";
        case Case::pluginPreviewSections: return "/v1/plugins/" + decimal(id_) + "/plugin_preview_sections";
        // The id here is that of a preview section, not of a plugin as in the route above.
        case Case::pluginPreviews: return "/v1/plugin_preview_sections/" + decimal(id_) + "/plugin_previews";
        case Case::categories: return "/v1/categories";
        case Case::categoryPlugins: return "/v1/categories/" + decimal(id_) + "/plugins";
        case Case::sections: return "/v1/sections";
        case Case::sectionItems: return "/v1/sections/" + decimal(id_) + "/items";
        case Case::settingsLinks: return "/v1/settings_links";
        case Case::tempAttachments: return "/v1/temp_attachments";
        case Case::subtitlesJobs: return "/v1/subtitles_jobs";
        case Case::subtitlesJob: return "/v1/subtitles_jobs/" + decimal(id_);
    }
    // Only a value outside the enumerators gets here, and it yields an empty path.
    return {};
}

}  // namespace api
