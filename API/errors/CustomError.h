#pragma once

#include <string>

#include "UnaflowCore/errors/LocalizedError.h"

namespace api {

// An error with one text, shown through the localisation table (the text itself when the table has
// no entry for it). The backend client never raises it; the plugin installation does. Not to be
// confused with basekit::CustomError, whose text is shown as it stands.
class CustomError : public unaflow::LocalizedError {
public:
    explicit CustomError(std::string text);

    std::string errorDescription() const { return localizedDescription(); }

    std::string text;
};

}  // namespace api
