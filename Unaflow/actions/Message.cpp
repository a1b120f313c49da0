/*
 * Stores a message with empty text normalised to absent, so a message built from "" equals one
 * built without text for the same identifier.
 */
#include "Unaflow/actions/Message.h"

#include "UnaflowCore/store/RecordDescription.h"

namespace unaflow::Actions {

Message::Message(std::optional<std::string> text, unaflow::AnyHashable identifier)
    : message(text && text->empty() ? std::nullopt : std::move(text)), id(std::move(identifier)) {}

std::string Message::description() const {
    return unaflow::RecordDescription("Message").field("message", message).field("id", id).str();
}

}  // namespace unaflow::Actions
