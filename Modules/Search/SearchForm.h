#pragma once

#include <optional>
#include <string>

#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"
#include "Modules/Search/SearchCategoriesFlow.h"
#include "Modules/Search/SearchPluginsFlow.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/paginator/Paginator.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// What the search results hold: the text searched for, exactly as typed, the identifiers of the
// plugins and categories found so far in result order with their paging positions (25 a page each),
// and the alert. The entities live in AllPlugins and AllCategories. The text comes from the header
// bar, addressed by the plain text RootForm::searchFormId; an action addressed by a flow identifier
// of the same name is meant for somebody else and changes nothing.
struct SearchForm {
    static constexpr int perPage = 25;

    std::string query;
    unaflow::Paginator<Plugin, ::Flows::Id> paginatorPlugins{SearchPluginsFlow::id(), perPage, false, 1};
    unaflow::Paginator<Category, ::Flows::Id> paginatorCategories{SearchCategoriesFlow::id(), perPage, false, 1};
    unaflow::AlertBuilder::AlertStatus alert;

    static SearchForm initial() { return {}; }

    // The paginators first; then the first of: the query update addressed to the form, an error of
    // either list (a failure alert), an alert status of the plugin list, ResetForm.
    void reduce(const unaflow::AnyAction& action);

    std::optional<int> nextPluginsPage(const SearchPluginsFlow& flow) const;
    std::optional<int> nextCategoriesPage(const SearchCategoriesFlow& flow) const;

    friend bool operator==(const SearchForm&, const SearchForm&) = default;
};

namespace SearchFormFields {
inline auto alert() { return UNAFLOW_FIELD(SearchForm, alert); }
}  // namespace SearchFormFields

}  // namespace tessaloom
