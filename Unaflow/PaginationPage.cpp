/*
 * Renders a page as text, with last_ choosing the prefix before the number.
 */
#include "Unaflow/PaginationPage.h"

#include "UnaflowCore/TextForm.h"

namespace unaflow {

std::string PaginationPage::description() const {
    return std::string(last_ ? "lastPage(" : "number(") + textForm(page_) + ")";
}

}  // namespace unaflow
