#pragma once

#include <string>

namespace captions {

// The two values an FCPXML document takes from outside its inputs: the user name in the address of
// the Motion templates, and the project's identifier, a fresh one for every document so that each
// import is a project of its own. Tests pass fixed values so that documents can be compared byte for
// byte.
struct FCPXMLEnvironment {
    std::string userName;
    std::string projectUID;  // upper-case hexadecimal with hyphens

    // The logged-in user's short name and a fresh random (version 4) identifier.
    static FCPXMLEnvironment current();

    // A fresh random version 4 UUID in upper case, such as "3F2504E0-4F89-41D3-9A0C-0305E82C3301".
    static std::string randomProjectUID();

    // The short name of the user running the process ("" when the system knows none).
    static std::string currentUserName();
};

}  // namespace captions
