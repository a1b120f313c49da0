#pragma once

#include <string>

#include "BaseKit/Placemark.h"

namespace basekit {

struct PostalAddress {
    std::string street;
    std::string city;
    std::string state;
    std::string postalCode;
    std::string country;

    PostalAddress() = default;
    // Missing parts read as empty texts; the street is "<number> <name>", so a place without either
    // has a street of one space.
    explicit PostalAddress(const Placemark& placemark)
        : street(placemark.subThoroughfare.value_or("") + " " + placemark.thoroughfare.value_or("")),
          city(placemark.locality.value_or("")),
          state(placemark.administrativeArea.value_or("")),
          postalCode(placemark.postalCode.value_or("")),
          country(placemark.country.value_or("")) {}

    friend bool operator==(const PostalAddress&, const PostalAddress&) = default;
};

}  // namespace basekit
