#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One value of the bundle's information dictionary. Text, integer, real number, boolean, array and
// dictionary stay distinct types, because the configuration readers treat each of them differently
// (a number is not a text, a boolean is not a number).
class InfoValue {
public:
    using Array = std::vector<InfoValue>;
    // Entries in insertion order; keys are unique in dictionaries built by BundleInfo.
    using Dictionary = std::vector<std::pair<std::string, InfoValue>>;

    InfoValue(std::string text) : storage_(std::move(text)) {}
    // Without these a string literal would silently become a boolean.
    InfoValue(const char* text) : storage_(std::string(text)) {}
    InfoValue(std::string_view text) : storage_(std::string(text)) {}
    InfoValue(std::int64_t integer) : storage_(integer) {}
    InfoValue(int integer) : storage_(std::int64_t{integer}) {}
    InfoValue(double real) : storage_(real) {}
    InfoValue(bool boolean) : storage_(boolean) {}
    InfoValue(Array array) : storage_(std::move(array)) {}
    InfoValue(Dictionary dictionary) : storage_(std::move(dictionary)) {}

    // Each returns the value when it has that type and nullptr otherwise.
    const std::string* text() const { return std::get_if<std::string>(&storage_); }
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&storage_); }
    const double* real() const { return std::get_if<double>(&storage_); }
    const bool* boolean() const { return std::get_if<bool>(&storage_); }
    const Array* array() const { return std::get_if<Array>(&storage_); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&storage_); }

    bool operator==(const InfoValue&) const = default;

private:
    std::variant<std::string, std::int64_t, double, bool, Array, Dictionary> storage_;
};

}  // namespace platform
