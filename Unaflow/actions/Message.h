#pragma once

#include <optional>
#include <string>

#include "UnaflowCore/store/AnyHashable.h"

namespace unaflow::Actions {

// A message for the screen whose identifier is `id`. An empty text is stored as absent.
struct Message {
    Message(std::optional<std::string> message, unaflow::AnyHashable id);

    std::optional<std::string> message;
    unaflow::AnyHashable id;

    std::string description() const;

    friend bool operator==(const Message& a, const Message& b) { return a.message == b.message && a.id == b.id; }
};

}  // namespace unaflow::Actions
