#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "Unaflow/flows/StateDecodingError.h"

namespace unaflow {

// Where a paged list stands: number(n) — page n is the current page and more may follow — or
// lastPage(n) — page n was the last one and the list is complete.
class PaginationPage {
public:
    // number(1), the page a missing JSON form stands for.
    PaginationPage() = default;

    static PaginationPage number(int page) { return PaginationPage(false, page); }
    static PaginationPage lastPage(int page) { return PaginationPage(true, page); }

    bool isLastPage() const { return last_; }
    // The n of either case.
    int pageNumber() const { return page_; }

    // "number(2)", "lastPage(4)"
    std::string description() const;

    friend bool operator==(const PaginationPage&, const PaginationPage&) = default;

private:
    PaginationPage(bool last, int page) : last_(last), page_(page) {}

    bool last_ = false;
    int page_ = 1;
};

namespace detail {

// An integer member of a JSON object that must fit an int.
template <class Json>
int decodeInt(const Json& value, std::string_view type, std::string_view key) {
    if (!value.is_number_integer()) throw StateDecodingError::typeMismatch(type, key, "an integer");
    if (value.is_number_unsigned()) {
        const auto number = value.template get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            throw StateDecodingError::typeMismatch(type, key, "an integer in range");
        }
        return static_cast<int>(number);
    }
    const auto number = value.template get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        throw StateDecodingError::typeMismatch(type, key, "an integer in range");
    }
    return static_cast<int>(number);
}

}  // namespace detail

// JSON form: {"number": n} or {"lastPage": n}. Decoding takes "number" when present (even beside
// "lastPage"), then "lastPage", and number(1) when neither is there; a null value counts as absent,
// any other value that is not an integer is an error.
template <class Json>
void to_json(Json& json, const PaginationPage& page) {
    json = Json::object();
    json[page.isLastPage() ? "lastPage" : "number"] = page.pageNumber();
}

template <class Json>
void from_json(const Json& json, PaginationPage& page) {
    if (!json.is_object()) throw StateDecodingError::typeMismatch("PaginationPage", "", "an object");
    for (const bool last : {false, true}) {
        const char* key = last ? "lastPage" : "number";
        const auto value = json.find(key);
        if (value == json.end() || value->is_null()) continue;
        const int number = detail::decodeInt(*value, "PaginationPage", key);
        page = last ? PaginationPage::lastPage(number) : PaginationPage::number(number);
        return;
    }
    page = PaginationPage::number(1);
}

}  // namespace unaflow
