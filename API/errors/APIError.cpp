#include "API/errors/APIError.h"

#include "API/errors/SomeError.h"

namespace api {

APIError::APIError(int statusCode, std::shared_ptr<const unaflow::LocalizedError> error)
    : LocalizedError(error ? error->localizedDescription() : std::string(SomeError::text)),
      kind_(Kind::statusCode),
      statusCode_(statusCode),
      error_(error ? std::move(error) : std::make_shared<const SomeError>()) {}

// A status error made without its status still says that something went wrong.
APIError::APIError(Kind kind)
    : LocalizedError(kind == Kind::statusCode ? SomeError::text : ""),
      kind_(kind),
      error_(kind == Kind::statusCode ? std::make_shared<const SomeError>() : nullptr) {}

}  // namespace api
