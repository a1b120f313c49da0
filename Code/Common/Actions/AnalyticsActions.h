/*
 * Declares the value types that record what the user did, from signing in to opening a plugin
 * page. Events without data are empty structs, equal to any other instance of their type. The
 * plugin events pair an id with a name, and the install and uninstall events add the place the
 * user started from. Their description lists every member in declaration order, with nothing
 * redacted.
 */
#pragma once

#include <string>

#include "Code/Common/Analytics/AnalyticsOrigin.h"
#include "Code/Common/Models/Plugin.h"
#include "Code/Common/Models/PluginPreview.h"
#include "UnaflowCore/store/RecordDescription.h"

// The analytics events: reduced like every action, printed by the logger, sent nowhere.
namespace tessaloom::Actions {

struct AsignIn {
    friend bool operator==(const AsignIn&, const AsignIn&) = default;
};

struct AsignUp {
    friend bool operator==(const AsignUp&, const AsignUp&) = default;
};

struct AforgotPassword {
    friend bool operator==(const AforgotPassword&, const AforgotPassword&) = default;
};

struct AnameUpdated {
    friend bool operator==(const AnameUpdated&, const AnameUpdated&) = default;
};

struct AemailUpdated {
    friend bool operator==(const AemailUpdated&, const AemailUpdated&) = default;
};

struct ApasswordUpdated {
    friend bool operator==(const ApasswordUpdated&, const ApasswordUpdated&) = default;
};

struct AdeleteAccount {
    friend bool operator==(const AdeleteAccount&, const AdeleteAccount&) = default;
};

struct Asearch {
    std::string query;
    // The query is printed exactly as carried, so whatever text it holds ends up in the
    // description.
    std::string description() const { return unaflow::RecordDescription("Asearch").field("query", query).str(); }
    friend bool operator==(const Asearch&, const Asearch&) = default;
};

struct ApluginInstall {
    Plugin::Id id;
    std::string name;
    // Applies when the sender leaves the origin out: ApluginInstall{id, name} counts as started
    // from the plugin details. A sender elsewhere has to pass its own origin.
    AnalyticsOrigin origin = AnalyticsOrigin::pluginDetails;
    std::string description() const {
        return unaflow::RecordDescription("ApluginInstall").field("id", id).field("name", name).field("origin", origin).str();
    }
    // The name and origin count as well as the id, so installs of one plugin from globalRow and
    // from userLibrary are unequal.
    friend bool operator==(const ApluginInstall&, const ApluginInstall&) = default;
};

struct ApluginUninstall {
    Plugin::Id id;
    std::string name;
    // Same default as in ApluginInstall; keep the two alike, or an omitted origin would mean
    // different places for installing and uninstalling.
    AnalyticsOrigin origin = AnalyticsOrigin::pluginDetails;
    std::string description() const {
        return unaflow::RecordDescription("ApluginUninstall").field("id", id).field("name", name).field("origin", origin).str();
    }
    friend bool operator==(const ApluginUninstall&, const ApluginUninstall&) = default;
};

struct ApluginDetailsOpened {
    Plugin::Id id;
    std::string name;
    std::string description() const {
        return unaflow::RecordDescription("ApluginDetailsOpened").field("id", id).field("name", name).str();
    }
    friend bool operator==(const ApluginDetailsOpened&, const ApluginDetailsOpened&) = default;
};

// Has the same members as ApluginDetailsOpened and ApluginContactSupport. Only the type and the
// name given to RecordDescription tell these events apart, so that text must be changed along with
// the struct's name.
struct ApluginUserGuide {
    Plugin::Id id;
    std::string name;
    std::string description() const {
        return unaflow::RecordDescription("ApluginUserGuide").field("id", id).field("name", name).str();
    }
    friend bool operator==(const ApluginUserGuide&, const ApluginUserGuide&) = default;
};

struct ApluginContactSupport {
    Plugin::Id id;
    std::string name;
    std::string description() const {
        return unaflow::RecordDescription("ApluginContactSupport").field("id", id).field("name", name).str();
    }
    friend bool operator==(const ApluginContactSupport&, const ApluginContactSupport&) = default;
};

struct ApluginPreviewOpened {
    // This id is a PluginPreview::Id, not the Plugin::Id the other plugin events carry.
    PluginPreview::Id id;
    std::string name;
    std::string description() const {
        return unaflow::RecordDescription("ApluginPreviewOpened").field("id", id).field("name", name).str();
    }
    friend bool operator==(const ApluginPreviewOpened&, const ApluginPreviewOpened&) = default;
};

struct AdeletePluginFromLibrary {
    Plugin::Id id;
    std::string name;
    std::string description() const {
        return unaflow::RecordDescription("AdeletePluginFromLibrary").field("id", id).field("name", name).str();
    }
    friend bool operator==(const AdeletePluginFromLibrary&, const AdeletePluginFromLibrary&) = default;
};

}  // namespace tessaloom::Actions
