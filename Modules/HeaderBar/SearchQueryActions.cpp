/*
 * Turns search text into an ordered action group, with the new query placed ahead of whatever
 * depends on it.
 */
#include "Modules/HeaderBar/SearchQueryActions.h"

#include "Code/Common/Actions/NavigationActions.h"
#include "Modules/Root/RootForm.h"
#include "Modules/Search/SearchForm.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/flows/Flows.h"

namespace tessaloom {

unaflow::ActionGroup searchQueryActions(const std::string& text) {
    unaflow::ActionGroup group{Actions::UpdateSearchQuery{unaflow::AnyHashable(std::string(RootForm::searchFormId)), text}};
    if (text.empty()) {
        group.add(unaflow::AnyAction(unaflow::Actions::ResetForm<SearchForm>{}));
    } else {
        // Both flows start at page 1: the text "cat" gives a group of three actions, the empty
        // text a group of two.
        group.add(unaflow::AnyAction(unaflow::Actions::LoadPage(1, Flows::Id{"SearchCategoriesFlow"})));
        group.add(unaflow::AnyAction(unaflow::Actions::LoadPage(1, Flows::Id{"SearchPluginsFlow"})));
    }
    return group;
}

}  // namespace tessaloom
