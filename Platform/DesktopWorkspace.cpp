/*
 * Decides which addresses and files may leave the application and passes the accepted ones to the
 * shared UrlOpener. The static functions check and normalise text without needing an opener; the
 * opening methods return false when the check fails or the opener is null, and otherwise return
 * the opener's answer.
 */
#include "Platform/DesktopWorkspace.h"

#include "Platform/CaptionsTool.h"

#include <QString>
#include <QUrl>

namespace platform {

DesktopWorkspace::DesktopWorkspace(std::shared_ptr<UrlOpener> opener) : opener_(std::move(opener)) {}

std::optional<std::string> DesktopWorkspace::browserURL(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    // Text without a scheme, such as example.com/x, parses as a relative URL and is refused here
    // instead of being completed with a guessed scheme.
    if (!parsed.isValid() || parsed.isRelative()) return std::nullopt;
    const auto scheme = parsed.scheme().toLower();
    if (scheme != "http" && scheme != "https") return std::nullopt;
    if (parsed.host().isEmpty()) return std::nullopt;
    // The result is rebuilt from the parsed URL, so what gets opened is the form that was checked,
    // percent-encoded.
    return parsed.toString(QUrl::FullyEncoded).toStdString();
}

std::optional<std::string> DesktopWorkspace::applicationSchemeURL(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().toLower() != QStringLiteral("com.norlith.tessaloom")) return std::nullopt;
    // Unlike browserURL(), this returns the caller's text unchanged, including the letter case of
    // its scheme.
    return url;
}

bool DesktopWorkspace::isFinalCutPro(const std::string& bundleIdentifier) {
    // A prefix match, so longer identifiers such as com.apple.FinalCutTrial count as well.
    return QString::fromStdString(bundleIdentifier).toLower().startsWith("com.apple.finalcut");
}

bool DesktopWorkspace::isAvailable() const { return opener_ != nullptr; }

bool DesktopWorkspace::openBrowserURL(const std::string& url) {
    const auto link = browserURL(url);
    if (!link || !opener_) return false;
    return opener_->openUrl(*link);
}

bool DesktopWorkspace::openApplicationSchemeURL(const std::string& url) {
    const auto address = applicationSchemeURL(url);
    if (!address || !opener_) return false;
    return opener_->openUrl(*address);
}

bool DesktopWorkspace::openFile(const std::filesystem::path& file) {
    if (!opener_ || !file.is_absolute()) return false;
    return opener_->openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())).toString(QUrl::FullyEncoded).toStdString());
}

bool DesktopWorkspace::startCaptionsTool() { return opener_ && CaptionsTool::ofThisBuild().start(); }

std::optional<std::filesystem::path> DesktopWorkspace::applicationURL(const std::vector<std::string>&) const {
    // No application registry on Linux answers to bundle identifiers, and Final Cut Pro does not
    // exist here; features show "not found" instead.
    return std::nullopt;
}

}  // namespace platform
