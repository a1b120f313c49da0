#pragma once

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "API/transport/HTTPTransport.h"

// Temporary attachments: a file the backend is to read (the media of a remote transcription job).
namespace api::AttachmentsAPIClient {

// Asks the backend for a temporary attachment named after the file's last path component in lower
// case, sends the file's bytes to the storage address the backend hands out (a PUT with no header
// fields, streamed from the file, an idle time-out of 60 seconds) and returns the attachment's public
// address. No file, no request: nothing is returned. A storage address that is not https is refused
// with APIError::Kind::invalidURL before anything is sent. `progress` counts the bytes sent.
std::optional<std::string> uploadFile(const std::optional<std::filesystem::path>& from, std::string_view token,
                                      std::stop_token stop, HTTPTransport::ProgressHandler progress = {});

}  // namespace api::AttachmentsAPIClient
