/*
 * Turns the fixture folder named at compile time by a macro into the default path.
 */
#include "tests/support/backend/TestBackend.h"

#ifndef TESSALOOM_BACKEND_FIXTURES
#error "TESSALOOM_BACKEND_FIXTURES must name the fixture folder"
#endif

namespace testsupport {

std::filesystem::path TestBackend::defaultFixtures() { return TESSALOOM_BACKEND_FIXTURES; }

}  // namespace testsupport
