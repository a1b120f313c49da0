#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/StyledButton.h"
#include "Platform/Localizer.h"
#include "Platform/Workspace.h"

namespace tessaloom {

YouTubePlayerView::YouTubePlayerView(const std::string& videoURL, bool autoplay, bool isMuted, const VideoHosts& hosts,
                                     std::shared_ptr<platform::Workspace> workspace, QWidget* parent)
    : QWidget(parent), link_(videoURL), load_(videoLoad(videoURL, autoplay, isMuted, hosts)), workspace_(std::move(workspace)) {
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    if (!load_.address) {
        const bool invalid = !videoIdentifier(videoURL, hosts).has_value();
        error_ = new QLabel(invalid ? QStringLiteral("Invalid video URL") : QStringLiteral("Could not construct video URL"),
                            this);
        error_->setTextFormat(Qt::PlainText);
        error_->setAlignment(Qt::AlignCenter);
        error_->setFont(Font::headline());
        QPalette colours = error_->palette();
        colours.setColor(QPalette::WindowText, Qt::white);
        error_->setPalette(colours);
        column->addWidget(error_);
        return;
    }
    open_ = new StyledButton(MainButtonStyle{},
                             QString::fromStdString(platform::Localizer::localized("videoPlayer_openInBrowser")), this);
    // The link as the backend gave it: the desktop refuses anything but http and https.
    open_->setAction([this] {
        if (workspace_) workspace_->openBrowserURL(link_);
    });
    column->addWidget(open_, 0, Qt::AlignCenter);
}

void YouTubePlayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

}  // namespace tessaloom
