#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace api {

// The storage buckets the backend's media live in. There is one, `main`, whose name is the
// deployment's bucket name: the value the application passed to setS3Backet.
class S3BucketName {
public:
    enum class Case { main };

    static S3BucketName main() { return S3BucketName(Case::main); }
    // `main` for exactly the configured name, nothing otherwise.
    static std::optional<S3BucketName> fromRawValue(std::string_view rawValue);

    Case value() const { return case_; }
    std::string rawValue() const;

    // Equality goes by the raw value.
    bool operator==(const S3BucketName& other) const { return rawValue() == other.rawValue(); }

private:
    explicit S3BucketName(Case value) : case_(value) {}
    Case case_;
};

}  // namespace api
