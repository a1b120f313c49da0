/*
 * Derives the text on which equality and hashing of routes rest, so the query is part of a
 * search's identity: search("cat") gives "search-cat" and differs from search("dog").
 */
#include "Modules/Root/RootRouting.h"

namespace tessaloom {

std::string RootRouting::Route::id() const {
    switch (kind_) {
        case Case::search: return "search-" + query_;
        case Case::auth: return "Auth";
        case Case::mainCatalog: return "mainCatalog";
        case Case::titles: return "titles";
        case Case::effects: return "effects";
        case Case::transactions: return "transactions";
        case Case::myLibrary: return "myLibrary";
        case Case::settings: return "settings";
        case Case::help: return "help";
        case Case::headerBar: return "headerBar";
        case Case::userProfile: return "Profile";
        case Case::sideBar: return "sideBar";
    }
    // Reached just for a value outside the enumeration, since each case returns above.
    return {};
}

}  // namespace tessaloom
