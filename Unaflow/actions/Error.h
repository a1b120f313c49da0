#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace unaflow::Actions {

// A failure reported to the screen whose flow identifier is `id`: its form shows `error` as a failure
// alert, its flow and paginator leave their loading state. It is an error value too: it can be thrown
// and caught as a LocalizedError, whose description is `error` (empty when absent).
//
// Construction: an empty text is stored as absent. Without a code, the code is the hash of the text
// as passed (the empty text included), or -1001 when no text was passed; std::hash is stable within
// one run of the program, which is all a code made this way promises.
//
// Equal when the texts and the identifiers are equal (the identifier's type included); `code` and
// `meta` take no part.
struct Error final : unaflow::LocalizedError {
    // Extra information for whoever wants it; nothing in the framework reads it.
    using Meta = std::map<std::string, std::any>;

    static constexpr std::int64_t codeWithoutText = -1001;

    Error(std::optional<std::string> error, unaflow::AnyHashable id, std::optional<std::int64_t> code = std::nullopt,
          std::optional<Meta> meta = std::nullopt);

    std::optional<std::string> error;
    unaflow::AnyHashable id;
    std::int64_t code;
    std::optional<Meta> meta;

    // The localised description of the error: `error`, absent when `error` is.
    std::optional<std::string> errorDescription() const { return error; }
    std::string localizedDescription() const override { return error.value_or(std::string()); }
    const char* what() const noexcept override { return error ? error->c_str() : ""; }

    // Error(error: "text", id: Id(value: "RootFlow"), code: -1001); meta is not printed.
    std::string description() const;

    friend bool operator==(const Error& a, const Error& b) { return a.error == b.error && a.id == b.id; }
};

}  // namespace unaflow::Actions
