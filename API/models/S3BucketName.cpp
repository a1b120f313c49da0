/*
 * Maps the single bucket case to and from the configured name, which is fetched again on every
 * call.
 */
#include "API/models/S3BucketName.h"

#include "API/transport/APIConfiguration.h"

namespace api {

std::optional<S3BucketName> S3BucketName::fromRawValue(std::string_view rawValue) {
    if (rawValue == kS3BucketMainName()) {
        return main();
    }
    return std::nullopt;
}

std::string S3BucketName::rawValue() const { return kS3BucketMainName(); }

}  // namespace api
