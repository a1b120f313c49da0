#pragma once

#include <optional>
#include <string>

#include "Code/Common/Models/Plugin.h"
#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// What the library is doing now: loading a page, deleting a plugin from the account, or nothing. Its
// identifier ("UserLibraryFlow") tags every paging, error and alert action meant for the library.
//
// A sign-in asks for page 1 straight away (no LoadPage goes with it), so a user's library is there
// whether or not the screen was opened. A sign-out brings it back to none: a 401 leaves it loading,
// and without that the next sign-in's page 1 would find the flow already at loading(1) and the
// library would look busy for good.
struct UserLibraryFlow : unaflow::IdentifiableFlow<UserLibraryFlow> {
    enum class Case { none, loading, deletePlugin };

    Case kind = Case::none;
    int page = 0;        // the page of loading
    Plugin::Id plugin;   // the plugin of deletePlugin

    static UserLibraryFlow initial() { return {}; }
    static UserLibraryFlow none() { return {}; }
    static UserLibraryFlow loading(int page) { return UserLibraryFlow{{}, Case::loading, page, {}}; }
    static UserLibraryFlow deletePlugin(Plugin::Id id) { return UserLibraryFlow{{}, Case::deletePlugin, 0, id}; }

    bool isNone() const { return kind == Case::none; }
    std::optional<int> loadingPage() const {
        return kind == Case::loading ? std::optional<int>(page) : std::nullopt;
    }

    // The first that applies: the library's LoadPage (loading its page), the library's plugins or
    // error (none), a sign-in (loading page 1), DeletePlugin (deleting it), the library's DeleteItem of
    // a plugin (none), a sign-out (none). Any other action keeps the value.
    void reduce(const unaflow::AnyAction& action);

    std::string description() const;

    friend bool operator==(const UserLibraryFlow&, const UserLibraryFlow&) = default;
};

}  // namespace tessaloom
