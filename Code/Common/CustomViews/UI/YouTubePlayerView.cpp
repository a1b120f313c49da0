/*
 * Shows one video link either in an embedded player or as a dark poster. The constructor resolves
 * the link once, then asks the process-wide engine for a player widget; with no engine, or a null
 * widget from it, showPoster fills the column instead. A player that later reports failure through
 * gaveUp is replaced by that same poster in the same layout. The callbacks handed to the player
 * hold the view through a QPointer, so they do nothing once the view is gone.
 */
#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "AccessibilityIds/PluginWidgets.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/StyledButton.h"
#include "Platform/BundleInfo.h"
#include "Platform/Localizer.h"
#include "Platform/Workspace.h"

namespace tessaloom {

namespace {

// Built on first use, so it can be set or read at any point of start-up; it stays an empty
// function until installEngine assigns through the reference.
YouTubePlayerView::Engine& installedEngine() {
    static YouTubePlayerView::Engine engine;
    return engine;
}

// Plain text keeps a translated string from being read as markup; the white suits the black that
// paintEvent fills in.
QLabel* whiteLabel(const QString& text, QFont font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colours);
    return label;
}

}  // namespace

void YouTubePlayerView::installEngine(Engine engine) { installedEngine() = std::move(engine); }

bool YouTubePlayerView::hasEngine() { return static_cast<bool>(installedEngine()); }

// A load without an address does not say why, so unusableLink_ separately records whether an
// identifier was found in the link; showPoster picks its heading from it.
YouTubePlayerView::YouTubePlayerView(const std::string& videoURL, bool autoplay, bool isMuted, const VideoHosts& hosts,
                                     std::shared_ptr<platform::Workspace> workspace, QWidget* parent)
    : QWidget(parent),
      link_(videoURL),
      load_(videoLoad(videoURL, autoplay, isMuted, hosts)),
      unusableLink_(!videoIdentifier(videoURL, hosts).has_value()),
      workspace_(std::move(workspace)),
      column_(new QVBoxLayout(this)) {
    AccessibilityIds::setAccessiblityId(*this, AccessibilityIds::PluginWidgets::videoPlayer);
    if (const Engine& engine = installedEngine()) {
        column_->setContentsMargins(0, 0, 0, 0);
        EngineRequest request;
        request.load = load_;
        request.isMuted = isMuted;
        request.hosts = hosts;
        request.bundleIdentifier = platform::BundleInfo::main().bundleIdentifier();
        QPointer<YouTubePlayerView> self(this);
        request.openInBrowser = [self](const std::string& url) {
            if (self) self->openInBrowser(url);
        };
        // Ignored while embedded_ is null: during the engine call itself, and after a first
        // report.
        request.gaveUp = [self] {
            if (!self || !self->embedded_) return;
            // The player is in the middle of one of its own signals: let it finish before it goes.
            self->embedded_->hide();
            self->embedded_->deleteLater();
            // Cleared at once because the QPointer would stay set until the deferred deletion
            // runs, and a second report would then build a second poster.
            self->embedded_ = nullptr;
            self->showPoster(true);
        };
        embedded_ = engine(std::move(request), this);
        if (embedded_) {
            column_->addWidget(embedded_);
            return;
        }
    }
    showPoster(false);
}

// Runs at most once per view: from the constructor when there is no player, or from gaveUp, which
// needs one. With no address the heading stands alone, even after a failure.
void YouTubePlayerView::showPoster(bool afterFailure) {
    column_->setContentsMargins(11, 11, 11, 11);
    column_->setAlignment(Qt::AlignCenter);
    if (!load_.address) {
        error_ = whiteLabel(unusableLink_ ? QStringLiteral("Invalid video URL") : QStringLiteral("Could not construct video URL"),
                            Font::headline(), this);
        AccessibilityIds::setAccessiblityId(*error_, AccessibilityIds::PluginWidgets::videoErrorHeading);
        column_->addWidget(error_);
        error_->show();  // the poster may replace a player that was already on screen
        return;
    }
    if (afterFailure) {
        failure_ = whiteLabel(QString::fromStdString(platform::Localizer::localized("videoPlayer_failed")),
                              Font::body(), this);
        AccessibilityIds::setAccessiblityId(*failure_, AccessibilityIds::PluginWidgets::videoFailureText);
        column_->addWidget(failure_);
        failure_->show();
    }
    open_ = new StyledButton(MainButtonStyle{},
                             QString::fromStdString(platform::Localizer::localized("videoPlayer_openInBrowser")), this);
    AccessibilityIds::setAccessiblityId(*open_, AccessibilityIds::PluginWidgets::videoOpenInBrowser);
    // The link as the backend gave it: the desktop refuses anything but http and https.
    open_->setAction([this] { openInBrowser(link_); });
    column_->addWidget(open_, 0, Qt::AlignCenter);
    open_->show();
}

// Serves both the poster's button and the player's requests; without a workspace it does nothing.
void YouTubePlayerView::openInBrowser(const std::string& url) {
    if (workspace_) workspace_->openBrowserURL(url);
}

void YouTubePlayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

}  // namespace tessaloom
