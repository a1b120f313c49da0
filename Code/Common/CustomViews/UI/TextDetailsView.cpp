/*
 * Shows a long plain text on a sheet with a close button above a scrolling body. The text starts
 * hidden and is revealed by the first show event, if there is any. sizeHint computes the sheet's
 * height from the header and the wrapped text, up to a maximum beyond which the body scrolls.
 * Before that first show the hint covers the header alone.
 */
#include "Code/Common/CustomViews/UI/TextDetailsView.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "AccessibilityIds/PluginWidgets.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"

namespace tessaloom {

// The label is created without a parent; adding it to the body's layout, and the body to the
// scroll area, gives it an owner.
TextDetailsView::TextDetailsView(const QString& text, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent),
      close_(new CloseButton(std::move(dismiss), this)),
      text_(new QLabel),
      scroller_(new QScrollArea(this)) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, qColor("tlBackground"));
    colours.setColor(QPalette::WindowText, qColor("white"));
    setPalette(colours);
    setMinimumWidth(minimumSheetWidth);
    setMaximumHeight(maximumSheetHeight);

    auto* root = new QVBoxLayout(this);
    // The text's full height must not push the sheet past its maximum: a longer text scrolls.
    root->setSizeConstraint(QLayout::SetNoConstraint);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 0, 0);
    header->addWidget(close_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    root->addLayout(header);

    AccessibilityIds::setAccessiblityId(*close_, AccessibilityIds::PluginWidgets::textDetailsClose);
    AccessibilityIds::setAccessiblityId(*text_, AccessibilityIds::PluginWidgets::textDetailsText);
    // Server text: never interpreted as rich text, whatever it looks like.
    text_->setTextFormat(Qt::PlainText);
    text_->setText(text);
    text_->setWordWrap(true);
    text_->setFont(Font::of(FontSpec{FontFace::sourceSansProRegular, 16}));
    text_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // The label keeps its own height, and the stretch added below it takes the rest of a taller
    // body.
    text_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    text_->setVisible(false);

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addWidget(text_);
    bodyColumn->addStretch(1);
    scroller_->setObjectName(QStringLiteral("textDetailsScroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, so the text wraps to it and needs no horizontal bar.
    scroller_->setWidgetResizable(true);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setBackgroundRole(QPalette::Window);
    scroller_->setWidget(body);
    // Must come after setWidget, which turns the body's background filling on. With it off here
    // and on the viewport, the sheet's own colour shows through.
    body->setAutoFillBackground(false);
    scroller_->viewport()->setAutoFillBackground(false);
    root->addWidget(scroller_, 1);
}

// Item 0 of the layout is the header, so the header must remain the first thing added to it.
QSize TextDetailsView::sizeHint() const {
    const QMargins margins = layout()->contentsMargins();
    const int width = std::max(minimumSheetWidth, QWidget::sizeHint().width());
    int height = margins.top() + margins.bottom() + layout()->itemAt(0)->sizeHint().height();
    if (!text_->isHidden()) {
        // Room for the vertical bar is reserved even when none is needed, so its appearance cannot
        // make the text taller than measured. A width of 600 with side margins of 10 and a bar of
        // 14 measures the text at 566.
        const int textWidth = width - margins.left() - margins.right() - scroller_->verticalScrollBar()->sizeHint().width();
        height += layout()->spacing() + text_->heightForWidth(textWidth);
    }
    return {width, std::min(height, maximumSheetHeight)};
}

// Runs its step once; later shows leave the text as it is. An empty text stays hidden and adds no
// height to the hint.
void TextDetailsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!appeared_) {
        appeared_ = true;
        text_->setVisible(!text_->text().isEmpty());
    }
}

}  // namespace tessaloom
