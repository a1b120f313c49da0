#pragma once

#include <string>

#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace unaflow::Actions {

// Asks the list whose paginator has the flow identifier `id` for page `pageNumber`.
struct LoadPage {
    LoadPage(int page, unaflow::AnyHashable identifier) : id(std::move(identifier)), pageNumber(page) {}

    unaflow::AnyHashable id;
    int pageNumber;

    std::string description() const {
        return unaflow::RecordDescription("LoadPage").field("id", id).field("pageNumber", pageNumber).str();
    }

    friend bool operator==(const LoadPage&, const LoadPage&) = default;
};

}  // namespace unaflow::Actions
