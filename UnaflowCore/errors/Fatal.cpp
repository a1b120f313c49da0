/*
 * Prints the message by explicit length, because a string_view need not be null-terminated, and
 * flushes before aborting.
 */
#include "UnaflowCore/errors/Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace unaflow {

void fatal(std::string_view message) noexcept {
    std::fputs("Fatal error: ", stderr);
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

}  // namespace unaflow
