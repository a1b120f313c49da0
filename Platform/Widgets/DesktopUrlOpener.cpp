/*
 * Hands a URL to the desktop, parsed strictly so that malformed text is not corrected.
 */
#include "Platform/Widgets/DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace platform {

bool DesktopUrlOpener::openUrl(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

}  // namespace platform
