#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "Platform/Location.h"

namespace basekit {

// Whether the coordinate is a place on the globe: latitude from -90 to 90, longitude from -180 to 180.
bool isValid(const platform::Location& location);
// Latitude and longitude both exactly 0.
bool isZero(const platform::Location& location);
// "38.897793, -77.036616": each coordinate with six decimals, whatever the process locale.
std::string string(const platform::Location& location);

// A reference location shared by the process, made on first use at 38.897793, -77.036616 (with the
// time of that first use). Safe to read and set from any thread.
platform::Location whiteHouse();
void setWhiteHouse(const platform::Location& location);
// Equal to the current whiteHouse() in every field.
bool isWhiteHouse(const platform::Location& location);

// The web address of the map service in a card's link; the query "?ll=<lat>,<lon>" is appended.
std::string vCardMapAddress();
void setVCardMapAddress(std::string address);

// Writes a one-location contact card to "<temporary folder>/<title or "vCard">.loc.vcf", atomically,
// and returns that path. A "/" or NUL in the title becomes "_", so the card never leaves the
// temporary folder. When the write fails one line is printed ("Error, <reason>, saving vCard: <card>
// to file path: <path>.") and the path is returned all the same.
std::filesystem::path vCard(const platform::Location& location, const std::optional<std::string>& title = std::nullopt);

// The card's text: six lines joined by line feeds, without one after the last.
std::string vCardText(const platform::Location& location, const std::optional<std::string>& title);

}  // namespace basekit
