/*
 * Lays out a close button above a row that holds at most one picture. setProps works out the
 * picture's address and replaces the picture only when that address changes. The button and Esc
 * both end in dismiss, which does nothing without props or without an action in them.
 */
#include "Modules/PreviewDetails/UI/PreviewDetailsComponent.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "AccessibilityIds/PluginMedia.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/PreviewDetails/UI/PreviewPicture.h"

namespace tessaloom {

namespace {
constexpr int previewPadding = 30;
}  // namespace

PreviewDetailsComponent::PreviewDetailsComponent(RemoteImageLoader& loader)
    : loader_(loader), close_(new CloseButton([this] { dismiss(); }, this)), pictureRow_(new QVBoxLayout) {
    AccessibilityIds::setAccessiblityId(*this, AccessibilityIds::PluginMedia::previewDetails);
    AccessibilityIds::setAccessiblityId(*close_, AccessibilityIds::PluginMedia::previewDetailsClose);
    // A child widget does not fill its background by default, so the palette colour set below
    // would not show without this.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, qColor("tlBackground"));
    setPalette(colours);
    // Lets the screen itself hold the keyboard focus, which keyPressEvent needs to receive Esc.
    setFocusPolicy(Qt::StrongFocus);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, previewPadding, 0, 0);
    root->setSpacing(20);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(previewPadding, 0, previewPadding, 0);
    header->addWidget(close_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    root->addLayout(header);
    pictureRow_->setContentsMargins(previewPadding, 0, previewPadding, previewPadding);
    root->addLayout(pictureRow_);
    root->addStretch(1);
}

std::optional<QUrl> PreviewDetailsComponent::pictureAddress(const PluginPreview& preview) {
    if (!preview.image) return std::nullopt;
    try {
        // Strict mode rejects a malformed address instead of correcting it; an empty one is
        // invalid as well.
        QUrl url(QString::fromStdString(preview.image->originalImageURL()), QUrl::StrictMode);
        if (!url.isValid()) return std::nullopt;
        return url;
    } catch (const std::exception&) {
        return std::nullopt;  // no address, no picture; the header still works
    }
}

void PreviewDetailsComponent::setProps(const Props& props) {
    props_ = props;
    const std::optional<QUrl> address = props.preview ? pictureAddress(*props.preview) : std::nullopt;
    // Props with the same address keep the existing picture. Without a picture the code goes on,
    // and ends at the check for a missing address if there is none.
    if (picture_ != nullptr && address == shownAddress_) return;
    shownAddress_ = address;
    // Deleting the widget also takes it out of its parent and layout. The pointer is cleared
    // because no new picture may follow.
    delete picture_;
    picture_ = nullptr;
    if (!address) return;
    picture_ = new PreviewPicture(address, loader_, this);
    AccessibilityIds::setAccessiblityId(*picture_, AccessibilityIds::PluginMedia::previewDetailsPicture);
    pictureRow_->addWidget(picture_, 0, Qt::AlignHCenter | Qt::AlignTop);
}

void PreviewDetailsComponent::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    // Other keys go to the base class, which ignores them so that they can reach the parent.
    QWidget::keyPressEvent(event);
}

void PreviewDetailsComponent::dismiss() {
    if (props_ && props_->dismissAction) props_->dismissAction();
}

// A spontaneous show comes from the window system, as when a minimised window is restored; the
// focus then stays where it was.
void PreviewDetailsComponent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The screen itself takes the first focus, so no control shows a focus ring when it opens; Esc
    // and Tab still reach it.
    if (!event->spontaneous()) setFocus(Qt::OtherFocusReason);
}

}  // namespace tessaloom
