/*
 * Renders a page as text: the last-page flag picks the word around its number.
 */
#include "Unaflow/paginator/PaginationPage.h"

#include "UnaflowCore/store/TextForm.h"

namespace unaflow {

std::string PaginationPage::description() const {
    return std::string(last_ ? "lastPage(" : "number(") + textForm(page_) + ")";
}

}  // namespace unaflow
