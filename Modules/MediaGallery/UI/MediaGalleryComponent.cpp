/*
 * Builds the gallery screen and keeps it in step with its props. The child widgets are wired once,
 * in the constructor, and their callbacks read props_ at the moment of use, so setProps can
 * replace the actions without rewiring. The full name stays in fullTitle_ and is cut afresh after
 * new props or a resize. A click on a preview runs openPreview, which replaces an open sheet and
 * records the new one in sheet_ and previewDetails_.
 */
#include "Modules/MediaGallery/UI/MediaGalleryComponent.h"

#include <algorithm>

#include <QDialog>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QLabel>
#include <QMessageBox>  // AlertPresenter.h keeps a QPointer to one
#include <QVBoxLayout>

#include "AccessibilityIds/PluginMedia.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/MediaItemsGrid.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/PlainText.h"
#include "Code/Common/UI/SheetPlacement.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "Unaflow/Qt/RouterView.h"

namespace tessaloom {

namespace {
constexpr int galleryPadding = 50;
}  // namespace

MediaGalleryComponent::MediaGalleryComponent(RemoteImageLoader& loader)
    : close_(new CloseButton([this] {
          // The button exists before the first setProps, and dismissAction may be empty; in either
          // case a click does nothing.
          if (props_ && props_->dismissAction) props_->dismissAction();
      }, this)),
      title_(new QLabel(this)),
      grid_(new MediaItemsGrid({}, MediaItemsGrid::standardColumns(),
                               [this](const PluginPreview& item) { openPreview(item); },
                               [this] {
                                   if (props_ && props_->loadMoreAction) props_->loadMoreAction();
                               },
                               this, loader)) {
    AccessibilityIds::setAccessiblityId(*this, AccessibilityIds::PluginMedia::mediaGallery);
    AccessibilityIds::setAccessiblityId(*close_, AccessibilityIds::PluginMedia::mediaGalleryClose);
    AccessibilityIds::setAccessiblityId(*title_, AccessibilityIds::PluginMedia::mediaGalleryTitle);
    // A plain child widget does not paint its palette's Window colour by itself, so the background
    // set below would not show without this.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, qColor("tlBackground"));
    colours.setColor(QPalette::WindowText, qColor("white"));
    setPalette(colours);
    setMinimumSize(minimumGalleryWidth, minimumGalleryHeight);
    setFocusPolicy(Qt::StrongFocus);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 30, 0, 0);
    root->setSpacing(20);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(galleryPadding, 0, galleryPadding, 0);
    header->addWidget(close_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    root->addLayout(header);

    auto* body = new QVBoxLayout;
    body->setSpacing(23);
    // Server text: never rich text. A name wider than the sheet is cut with an ellipsis (the whole
    // name is its tooltip) instead of widening the sheet.
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(Font::of(FontSpec{FontFace::sourceSansProBold, titleSize}));
    title_->setAlignment(Qt::AlignLeading | Qt::AlignBottom);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(galleryPadding, 0, galleryPadding, 0);
    titleRow->addWidget(title_, 1);
    body->addLayout(titleRow);
    auto* gridRow = new QVBoxLayout;
    gridRow->setContentsMargins(galleryPadding, 0, galleryPadding, 30);
    gridRow->addWidget(grid_);
    body->addLayout(gridRow, 1);
    root->addLayout(body, 1);
}

MediaGalleryComponent::~MediaGalleryComponent() = default;

void MediaGalleryComponent::setProps(const Props& props) {
    const bool first = !props_.has_value();
    // Has to be worked out before props_ is overwritten. The first call counts as a change without
    // touching the empty optional; later calls refill the grid only when the items differ, so a
    // new name alone leaves it as it is.
    const bool itemsChanged = first || props_->items != props.items;
    props_ = props;
    fullTitle_ = QString::fromStdString(props.name);
    title_->setToolTip(plainToolTip(fullTitle_));
    refreshTitle();
    if (itemsChanged) grid_->setItems(props.items);
    // Only the first call can make the presenter, and only when it brings an executor. Later props
    // hand it no new binding; they just make it reconcile.
    if (first && props.main) alert_ = std::make_unique<unaflow::AlertPresenter>(this, props.alertStatus, props.main);
    if (alert_) alert_->reconcile();
}

void MediaGalleryComponent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refreshTitle();
}

void MediaGalleryComponent::refreshTitle() {
    // The room is the screen's width less the title row's two side margins: 1000 wide leaves 1000
    // - 2 × 50 = 900. Below 100 the difference would be negative, hence the floor of 0.
    const int available = std::max(0, width() - 2 * galleryPadding);
    title_->setText(title_->fontMetrics().elidedText(fullTitle_, Qt::ElideRight, available));
}

void MediaGalleryComponent::openPreview(const PluginPreview& item) {
    if (!props_) return;
    // Has to come before previewDetails_ is set. Rejecting emits finished at once, and the handler
    // below, still seeing the old dialog in sheet_, clears previewDetails_; in the other order it
    // would wipe the new preview.
    if (sheet_) sheet_->reject();
    previewDetails_ = item;
    // Parented to the top-level window, which is the window that the window-modal sheet then
    // blocks.
    auto* sheet = new QDialog(window());
    sheet->setObjectName(QStringLiteral("previewDetailsSheet"));
    sheet->setWindowModality(Qt::WindowModal);
    keepSheetOverWindow(sheet);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new unaflow::RouterView<MediaGalleryRoutingViews>(props_->router, sheet);
    layout->addWidget(view);
    view->setRoute(MediaGalleryRouting::Route::previewDetailsOf(item.id));
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // Only the current sheet may clear the details, so a late finish of a replaced one leaves
        // its successor's alone. The dialog is still emitting its signal here, so it is deleted
        // later from the event loop and not on the spot.
        if (sheet_ == sheet) previewDetails_.reset();
        sheet->deleteLater();
    });
    sheet_ = sheet;
    sheet->open();
}

// A spontaneous show comes from the window system, for example when a minimised window is
// restored. Such a show leaves the focus where the user had it.
void MediaGalleryComponent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The screen itself takes the first focus, so no control shows a focus ring when it opens; Esc
    // and Tab still reach it.
    if (!event->spontaneous()) setFocus(Qt::OtherFocusReason);
}

}  // namespace tessaloom
