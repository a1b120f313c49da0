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

    // The logged-in user's short name ("" when the system knows none) and a fresh random (version 4)
    // identifier.
    static FCPXMLEnvironment current();
};

}  // namespace captions
