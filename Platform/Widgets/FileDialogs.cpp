/*
 * Turns bare extensions into a Qt name filter: "mp4" and "srt" give "Files (*.mp4 *.srt)".
 */
#include "Platform/Widgets/FileDialogs.h"

namespace platform {

std::string FileDialogs::nameFilter(const std::vector<std::string>& extensions) {
    if (extensions.empty()) return {};
    std::string filter = "Files (";
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        if (i > 0) filter += ' ';
        filter += "*." + extensions[i];
    }
    return filter + ")";
}

}  // namespace platform
