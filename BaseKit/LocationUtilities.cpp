/*
 * Checks and formats coordinates, keeps two process-wide settings (a reference location and a map
 * address) and saves a location as a vCard that links to a map. The settings share one mutex and
 * pass through their accessors by value. To save a card, the file name comes from the title, the
 * text is built with the current map address, and the result goes to the temporary directory.
 */
#include "BaseKit/LocationUtilities.h"

#include <chrono>
#include <iostream>
#include <mutex>

#include "BaseKit/DecimalText.h"
#include "BaseKit/StringFormat.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/PlatformPaths.h"

namespace basekit {

namespace {

struct Shared {
    std::mutex mutex;
    std::optional<platform::Location> whiteHouse;
    std::string mapAddress = "https://maps.google.com/maps";
};

Shared& shared() {
    // Built on first use, which the language makes thread-safe, so it is ready even for calls made
    // during static initialisation.
    static Shared instance;
    return instance;
}

std::string fileName(const std::optional<std::string>& title) {
    std::string name = title.value_or("vCard");
    for (char& c : name) {
        // A slash would turn part of the title into a directory, and a null character would cut
        // the path short: "A/B" gives "A_B.loc.vcf".
        if (c == '/' || c == '\0') c = '_';
    }
    return name + ".loc.vcf";
}

}  // namespace

bool isValid(const platform::Location& location) { return platform::isValidCoordinate(location); }

// Compares exactly: -0.0 counts as zero, but 0.0000001 does not, although string() prints it as
// 0.000000.
bool isZero(const platform::Location& location) { return location.latitude == 0 && location.longitude == 0; }

std::string string(const platform::Location& location) {
    return format("%.6f, %.6f", location.latitude, location.longitude);
}

platform::Location whiteHouse() {
    auto& state = shared();
    std::lock_guard lock(state.mutex);
    // The default is made on the first read and then kept, so its time is that of the first call.
    // If setWhiteHouse ran earlier, the default is not made.
    if (!state.whiteHouse) {
        state.whiteHouse = platform::Location{
            38.897793, -77.036616, 0,
            std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now())};
    }
    return *state.whiteHouse;
}

void setWhiteHouse(const platform::Location& location) {
    auto& state = shared();
    std::lock_guard lock(state.mutex);
    state.whiteHouse = location;
}

bool isWhiteHouse(const platform::Location& location) { return location == whiteHouse(); }

std::string vCardMapAddress() {
    auto& state = shared();
    std::lock_guard lock(state.mutex);
    return state.mapAddress;
}

void setVCardMapAddress(std::string address) {
    auto& state = shared();
    std::lock_guard lock(state.mutex);
    state.mapAddress = std::move(address);
}

std::string vCardText(const platform::Location& location, const std::optional<std::string>& title) {
    // vCardMapAddress() locks the shared mutex itself, so this must not be called with that mutex
    // held.
    return "BEGIN:VCARD\nVERSION:4.0\nFN:" + title.value_or("Shared Location") + "\nitem1.URL;type=pref:" +
           vCardMapAddress() + "?ll=" + shortestDecimalText(location.latitude) + "," +
           shortestDecimalText(location.longitude) + "\nitem1.X-ABLabel:map url\nEND:VCARD";
}

// Returns the path even when writing fails, since the error is only printed; the path alone does
// not prove that the card was saved. Equal titles give equal paths, so a later card replaces an
// earlier one. Without a title the file is "vCard.loc.vcf", while the card itself reads "Shared
// Location".
std::filesystem::path vCard(const platform::Location& location, const std::optional<std::string>& title) {
    const std::filesystem::path path = platform::PlatformPaths::temporary() / fileName(title);
    const std::string card = vCardText(location, title);
    try {
        platform::AtomicFileWriter::replace(path, card);
    } catch (const std::exception& error) {
        std::cout << "Error, " << error.what() << ", saving vCard: " << card << " to file path: " << path.string() << "."
                  << std::endl;
    }
    return path;
}

}  // namespace basekit
