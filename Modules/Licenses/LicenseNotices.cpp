/*
 * Loads licence notices from a bundled resource and offers helpers to split and order them. all()
 * reads and parses the resource at its first call and returns the notices in file order; sorting
 * is a separate step through shownOrder(), which ranks by heading().
 */
#include "Modules/Licenses/LicenseNotices.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include <QFile>

namespace tessaloom {

// Each entry is a decimal byte count on its own line followed by that many bytes, with nothing
// between entries: "5\nhello3\nabc" gives "hello" and "abc". Parsing stops at the first malformed
// entry and returns those before it.
std::vector<std::string> LicenseNotices::parse(std::string_view data) {
    std::vector<std::string> entries;
    while (!data.empty()) {
        const auto lineEnd = data.find('\n');
        if (lineEnd == std::string_view::npos || lineEnd == 0) break;
        std::size_t length = 0;
        const auto* first = data.data();
        const auto [end, error] = std::from_chars(first, first + lineEnd, length);
        // The number must fill the line: "12x" converts to 12 but ends early, so it is rejected,
        // as is a count too large for the type.
        if (error != std::errc() || end != first + lineEnd) break;
        data.remove_prefix(lineEnd + 1);
        // Checked before the cut, because substr() would silently shorten the entry and
        // remove_prefix() must not go past the end.
        if (length > data.size()) break;
        entries.emplace_back(data.substr(0, length));
        data.remove_prefix(length);
    }
    return entries;
}

// Without a line break the whole notice is the heading. The result is a view, valid while the
// notice's text lives.
std::string_view LicenseNotices::heading(std::string_view notice) { return notice.substr(0, notice.find('\n')); }

std::string_view LicenseNotices::body(std::string_view notice) {
    const auto lineEnd = notice.find('\n');
    if (lineEnd == std::string_view::npos) return {};
    // Blank lines around the text are trimmed and inner ones kept: "Name\n\nA\n\nB\n" gives
    // "A\n\nB".
    notice.remove_prefix(lineEnd + 1);
    while (!notice.empty() && notice.front() == '\n') notice.remove_prefix(1);
    while (!notice.empty() && notice.back() == '\n') notice.remove_suffix(1);
    return notice;
}

std::vector<std::string> LicenseNotices::shownOrder(std::vector<std::string> notices) {
    const auto rank = [](const std::string& notice) {
        const std::string_view first = heading(notice);
        // Tested before "font", so a Debian package whose heading contains that word still goes
        // last.
        if (first.ends_with("(Debian package)") || first.ends_with("(Debian packages)")) return 2;
        if (first.find("font") != std::string_view::npos) return 0;
        return 1;
    };
    // A stable sort keeps notices of equal rank in their given order.
    std::stable_sort(notices.begin(), notices.end(),
                     [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    return notices;
}

const std::vector<std::string>& LicenseNotices::all() {
    // Initialised once per process, so an empty result from a failed open is kept too.
    static const std::vector<std::string> notices = [] {
        QFile file(QString::fromLatin1(resourcePath));
        if (!file.open(QIODevice::ReadOnly)) return std::vector<std::string>();
        const QByteArray bytes = file.readAll();
        return parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }();
    return notices;
}

}  // namespace tessaloom
