#include "Modules/Licenses/LicenseNotices.h"

#include <charconv>
#include <cstddef>

#include <QFile>

namespace tessaloom {

std::vector<std::string> LicenseNotices::parse(std::string_view data) {
    std::vector<std::string> entries;
    while (!data.empty()) {
        const auto lineEnd = data.find('\n');
        if (lineEnd == std::string_view::npos || lineEnd == 0) break;
        std::size_t length = 0;
        const auto* first = data.data();
        const auto [end, error] = std::from_chars(first, first + lineEnd, length);
        if (error != std::errc() || end != first + lineEnd) break;
        data.remove_prefix(lineEnd + 1);
        if (length > data.size()) break;
        entries.emplace_back(data.substr(0, length));
        data.remove_prefix(length);
    }
    return entries;
}

const std::vector<std::string>& LicenseNotices::all() {
    static const std::vector<std::string> notices = [] {
        QFile file(QString::fromLatin1(resourcePath));
        if (!file.open(QIODevice::ReadOnly)) return std::vector<std::string>();
        const QByteArray bytes = file.readAll();
        return parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }();
    return notices;
}

}  // namespace tessaloom
