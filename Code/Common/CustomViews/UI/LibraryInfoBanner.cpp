/*
 * Shows one localized line of white text on a gradient that the widget paints itself. The
 * constructor sets up the label and its layout, and paintEvent draws the rounded background
 * beneath it, since a parent paints before its children. The text is looked up once, at
 * construction.
 */
#include "Code/Common/CustomViews/UI/LibraryInfoBanner.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "AccessibilityIds/UserLibrary.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/RoundedCornersShape.h"
#include "Code/Common/UIKit/ColorFromHex.h"
#include "Platform/Localizer.h"

namespace tessaloom {

namespace {

constexpr double bannerCornerRadius = 24;

}  // namespace

LibraryInfoBanner::LibraryInfoBanner(QWidget* parent) : QWidget(parent) {
    AccessibilityIds::setAccessiblityId(*this, AccessibilityIds::UserLibrary::banner);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    // The side margins of 26 exceed the corner radius of 24, so the text starts beyond the curve
    // of the corners.
    layout->setContentsMargins(26, 12, 26, 12);
    label_ = new QLabel(QString::fromStdString(platform::Localizer::localized("userLibrary_banner")), this);
    label_->setTextFormat(Qt::PlainText);
    // The text wraps when the banner is narrow, so its height depends on the width it gets.
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    label_->setFont(Font::of(FontSpec{FontFace::sourceSansProSemiBold, 20}));
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(palette);
    layout->addWidget(label_);
}

void LibraryInfoBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qGradient(LinearGradient{{colorFromHex("5732A6"), colorFromHex("9D3CB2")}}));
    // The path follows the current size on every paint; the area outside the rounded corners is
    // left unpainted.
    painter.drawPath(RoundedCornersShape{bannerCornerRadius, RectCorner::allCorners()}.path(QRectF(rect())));
}

}  // namespace tessaloom
