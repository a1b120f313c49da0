/*
 * Draws the identifier's bytes and formats them through the platform helpers.
 */
#include "Unaflow/entities/UUID.h"

#include "Platform/RandomUUID.h"

namespace unaflow {

UUID::UUID() : bytes_(platform::randomUUIDBytes()) {}

std::string UUID::uuidString() const { return platform::uuidString(bytes_); }

}  // namespace unaflow
