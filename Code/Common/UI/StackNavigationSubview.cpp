#include "Code/Common/UI/StackNavigationSubview.h"

#include <algorithm>
#include <cmath>

#include <QRegion>

#include "Code/Common/UI/KitGlyphs.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/TrailingNavigationBar.h"
#include "Platform/Localizer.h"

namespace tessaloom {

namespace {

constexpr int barTop = 24;
constexpr int backLeading = 50;

}  // namespace

StackNavigationSubview::StackNavigationSubview(bool isBackEnabled, TrailingNavigationBar* bar, std::function<void()> backAction,
                                               QWidget* parent)
    : QWidget(parent), bar_(bar) {
    barWidget_ = new QWidget(this);
    barWidget_->setObjectName(QStringLiteral("stackBar"));
    if (isBackEnabled) {
        back_ = new StyledButton(PlainButtonStyle{}, QString::fromStdString(platform::Localizer::localized("common_back")), barWidget_);
        back_->setObjectName(QStringLiteral("stackBackButton"));
        back_->setImage([](QSize size, std::optional<QColor> tint) { return kitGlyph("iconArrowBack", size, tint); }, QSize(16, 16),
                        StyledButton::ImageTint::content());
        back_->setLabelSpacing(8);
        back_->setAction(std::move(backAction));
    }
    // A page deleted with its parent is half destroyed while its children go, and one of them (a
    // screen giving up its items) may change the bar then: only a whole page rebuilds.
    if (bar_) {
        bar_->observe(this, [this, alive = alive_] {
            if (*alive) rebuildTrailing();
        });
    }
    rebuildTrailing();
}

StackNavigationSubview::~StackNavigationSubview() { *alive_ = false; }

void StackNavigationSubview::setContent(QWidget* content) {
    if (content_ == content) return;
    delete content_;
    content_ = content;
    if (content_) {
        content_->setParent(this);
        content_->setObjectName(content_->objectName().isEmpty() ? QStringLiteral("stackPageContent") : content_->objectName());
        content_->setGeometry(rect());
        content_->show();
    }
    barWidget_->raise();
}

void StackNavigationSubview::rebuildTrailing() {
    delete trailing_;
    trailing_ = nullptr;
    // Items are built only while the bar is visible and has a function for them.
    if (bar_ && bar_->isVisible() && bar_->content()) {
        trailing_ = bar_->content()();
        if (trailing_) {
            trailing_->setParent(barWidget_);
            trailing_->setObjectName(QStringLiteral("stackTrailingItems"));
            trailing_->show();
        }
    }
    layoutBar();
}

void StackNavigationSubview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(rect());
    layoutBar();
}

void StackNavigationSubview::layoutBar() {
    const QSize backSize = back_ ? back_->sizeHint() : QSize();
    const QSize trailingSize = trailing_ ? trailing_->sizeHint().expandedTo(QSize(0, 0)) : QSize();
    const int rowHeight = std::max(backSize.height(), trailingSize.height());
    barWidget_->setGeometry(0, 0, width(), barTop + rowHeight);
    QRegion clickable;
    if (back_) {
        back_->setGeometry(QRect(QPoint(backLeading, barTop + (rowHeight - backSize.height()) / 2), backSize));
        clickable += back_->geometry();
    }
    if (trailing_) {
        // The offset moves the items where they are drawn, not where the row leaves room for them.
        const int offset = int(std::lround(bar_ ? bar_->offset() : 0.0));
        trailing_->setGeometry(QRect(QPoint(width() - trailingSize.width() + offset, barTop + (rowHeight - trailingSize.height()) / 2),
                                     trailingSize));
        clickable += trailing_->geometry();
    }
    // Outside its buttons and items the bar lets clicks through to the page.
    if (clickable.isEmpty()) {
        barWidget_->hide();
        return;
    }
    barWidget_->setMask(clickable);
    barWidget_->show();
    barWidget_->raise();
}

}  // namespace tessaloom
