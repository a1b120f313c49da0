#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace api {

// The backend client's configuration. The application sets it once at start-up, before its first
// request, from its build settings; nothing changes it afterwards. The setters only assign: a bad
// host shows up as a failed request, never as a crash.

// kBaseURLPath becomes "https://" + host (no trailing slash); the host has no scheme.
void setAPI(std::string_view host);
// kCDNBaseURLPath becomes "https://" + host + "/".
void setCDN(std::string_view host);
// kS3BucketMainName becomes the name, unchanged.
void setS3Backet(std::string_view name);

// Empty until their setter ran.
std::string kBaseURLPath();
std::string kCDNBaseURLPath();
std::string kS3BucketMainName();

// The certificate authorities (a PEM file) that HTTPS peers must chain to, in place of the system's
// set: the loopback test backend's own authority in tests and in a hand-run against that backend.
// Verification itself is never switched off. Without this setting the variable
// TESSALOOM_TEST_CA_FILE is consulted once, so the application and both HTTP stacks can be pointed
// at the test backend without a special build.
void setTrustedCertificateAuthorityFile(std::optional<std::filesystem::path> file);
std::optional<std::filesystem::path> trustedCertificateAuthorityFile();

}  // namespace api
