#pragma once

#include <string>
#include <string_view>

namespace unaflow {

// The last line of defence for what the console prints of an action: records already print their
// password, token, e-mail and name fields as <redacted> (RecordDescription), and this also covers
// such data inside free text (an error message, a path, a field of a record that forgot to mark it):
//   - every e-mail address (local part "@" domain with a dot) becomes <redacted>;
//   - every path under `home` (the user's home folder; ignored when empty or "/") becomes <redacted>,
//     a quoted path up to its closing quote, an unquoted one up to the next ",", ")", "]", "}" or
//     line end.
std::string redactPersonalData(std::string text, std::string_view home);

// redactPersonalData with the HOME of the process.
std::string redactPersonalData(std::string text);

}  // namespace unaflow
