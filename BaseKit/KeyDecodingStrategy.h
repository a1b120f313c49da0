#pragma once

#include <string>
#include <string_view>

namespace basekit {

// How a decoder matches the members of a JSON object to the names a record asks for.
enum class KeyDecodingStrategy {
    useDefaultKeys,        // names are used as they stand
    convertFromSnakeCase,  // "first_name" is read as "firstName" (see convertFromSnakeCase)
};

// The member name a snake-case JSON key stands for: each underscore-separated word after the first
// gets an upper-case first letter and a lower-case rest, the underscores between words go, and
// leading and trailing underscores stay ("first_name" → "firstName", "_a_b_" → "_aB_"). A key
// without inner underscores is left as it is.
std::string convertFromSnakeCase(std::string_view key);

}  // namespace basekit
