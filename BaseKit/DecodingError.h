#pragma once

#include <string>
#include <vector>

#include "UnaflowCore/errors/LocalizedError.h"

namespace basekit {

// The failure of decoding a value from JSON. The kind and the coding path say what went wrong and
// where; localizedDescription() is the short text a user may be shown, debugDescription() the full
// detail for logs and tests.
class DecodingError : public unaflow::LocalizedError {
public:
    enum class Kind {
        typeMismatch,   // the value has another JSON type, or a number does not fit the wanted type
        valueNotFound,  // the value is null where a value is required
        keyNotFound,    // the member is missing from its object
        dataCorrupted,  // the input is not JSON, or a value is malformed (a date, for instance)
    };

    // Members from the top of the document to the failing value; array positions read "Index N".
    using CodingPath = std::vector<std::string>;

    DecodingError(Kind kind, CodingPath codingPath, std::string debugDescription);

    static DecodingError typeMismatch(CodingPath path, std::string debugDescription);
    static DecodingError valueNotFound(CodingPath path, std::string debugDescription);
    // `path` is the path of the object that lacks `key`.
    static DecodingError keyNotFound(const std::string& key, CodingPath path);
    static DecodingError dataCorrupted(CodingPath path, std::string debugDescription);

    Kind kind() const { return kind_; }
    const CodingPath& codingPath() const { return codingPath_; }
    const std::string& debugDescription() const { return debugDescription_; }
    // The missing member of a keyNotFound error; empty for the other kinds.
    const std::string& key() const { return key_; }

    // The coding path written as "user.sections.Index 2.name" ("<top>" for the document itself).
    std::string pathDescription() const;

private:
    Kind kind_;
    CodingPath codingPath_;
    std::string debugDescription_;
    std::string key_;
};

}  // namespace basekit
