/*
 * Builds a plugin card from child widgets that it places by hand. New data comes in through
 * setProps, which stores the props, updates the controls, rebuilds the type chips if needed and
 * lays the card out; a resize repeats just the layout. User actions go the other way, as
 * PluginActions through send to the props' callback. The install control is the exception: for a
 * signed-out user it opens a sign-in sheet and sends nothing. Sizes come from the metrics given at
 * construction, which is how the medium and large cards share this code.
 */
#include "Code/Common/CustomViews/Row/UI/PluginRowView.h"

#include <algorithm>

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "AccessibilityIds/PluginRow.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/ElidedLines.h"
#include "Code/Common/CustomViews/UI/InstallButton.h"
#include "Code/Common/CustomViews/UI/VideoPreviewImageView.h"
#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"  // completes the view's player pointers
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/KitStyle.h"
#include "Code/Common/UI/RoundedCornersShape.h"
#include "Code/Common/UI/SheetPlacement.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/WebImageLoaders.h"
#include "Platform/Localizer.h"

namespace tessaloom {

namespace {

using AccessibilityIds::PluginRow;

// The gap below the description is not among these: it differs between the two cards and comes
// from the metrics.
constexpr int rowNameBottom = 6;
constexpr int rowChipsBottom = 12;
constexpr int rowChipSpacing = 5;
constexpr int rowControlWidth = 150;
constexpr int rowControlHeight = 40;

QString rowText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

void rowColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

PluginRowView::PluginRowView(const PluginRowMetrics& metrics, QWidget* parent) : VideoPreviewCard(parent), metrics_(metrics) {
    AccessibilityIds::setAccessiblityId(*this, PluginRow::pluginCard);
    // Makes Qt repaint the card when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
    setFixedHeight(metrics_.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ringCardEdge(this, metrics_.cornerRadius);

    name_ = new QLabel(this);
    name_->setTextFormat(Qt::PlainText);  // server text
    name_->setFont(Font::of(FontSpec{FontFace::sourceSansProBold, 24}));
    rowColour(name_, Qt::white);
    AccessibilityIds::setAccessiblityId(*name_, PluginRow::pluginName);

    description_ = new QLabel(this);
    description_->setTextFormat(Qt::PlainText);
    description_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    description_->setFont(Font::of(FontSpec{FontFace::sourceSansProRegular, 16}));
    rowColour(description_, qColor("grey70"));
    AccessibilityIds::setAccessiblityId(*description_, PluginRow::pluginShortDescription);

    categoryLabel_ = new QLabel(rowText("mainCatalog_category") + QLatin1Char(':'), this);
    categoryLabel_->setFont(Font::of(FontSpec{FontFace::sourceSansProBold, 16}));
    rowColour(categoryLabel_, Qt::white);
    AccessibilityIds::setAccessiblityId(*categoryLabel_, PluginRow::pluginCategoryLabel);

    // Starts with default inputs, which setProps replaces. The tap goes through this class's
    // toggleInstall, so the sign-in check comes before any action is sent.
    install_ = new InstallButton(InstallButton::Inputs{}, [this] { toggleInstall(); }, this);
    AccessibilityIds::setAccessiblityId(*install_, PluginRow::pluginInstallButton);

    openFCP_ = new StyledButton(MainButtonStyle(), rowText("common_open_fcp"), this);
    openFCP_->setAction([this] { send(PluginActions::openFCP()); });
    AccessibilityIds::setAccessiblityId(*openFCP_, PluginRow::pluginOpenFCPButton);
    // Hidden until setProps finds the captions entry, where it takes the install button's place.
    openFCP_->hide();
}

// Kept in this file, where the player type behind the view's pointers is complete and can be
// destroyed.
PluginRowView::~PluginRowView() = default;

void PluginRowView::setProps(const Props& props) {
    // Must be worked out before props_ is overwritten. The second test also asks for a rebuild
    // when there are types but no chips yet, or chips but no types.
    const bool typesChanged = props.plugin.type != props_.plugin.type || chips_.empty() != props.plugin.type.empty();
    props_ = props;
    // Uses the metrics' fixed request size, not the preview's current size, so resizing the card
    // does not change the picture's address.
    const auto scaled = props_.plugin.image
                            ? scaledImageURL(*props_.plugin.image, QSizeF(metrics_.imageRequestWidth, metrics_.imageRequestHeight))
                            : std::nullopt;
    imageURL_ = scaled;
    install_->setInputs(InstallButton::Inputs{props_.isInstalled, props_.installProgress, props_.isUserLoggedIn,
                                              props_.downloadFailures});
    install_->setVisible(!props_.isCaptionsEntry);
    openFCP_->setVisible(props_.isCaptionsEntry);
    // Comes before the layout, which measures and places the chips.
    if (typesChanged) rebuildChips();
    // Needed even when no size has changed: it also writes the new texts and, through
    // placePreview, hands over the new picture and video.
    layoutContent();
}

// Only the width follows the card: a medium card 500 wide gets 0.37 × 500 = 185, while one 400
// wide would get 148 and is raised to 172.
QSize PluginRowView::previewSize() const { return {metrics_.previewWidth(width()), metrics_.previewHeight}; }

// The large card is known by the address of its metrics, not by their values, so an equal copy of
// PluginRowMetrics::large() would get 560.
QSize PluginRowView::sizeHint() const { return {&metrics_ == &PluginRowMetrics::large() ? 900 : 560, metrics_.height}; }

void PluginRowView::send(const PluginActions& action) const {
    // A card whose props carry no callback, as before the first setProps, drops the action.
    if (props_.action) props_.action(action);
}

void PluginRowView::toggleInstall() {
    // Checked here because PluginRowLogic::toggleInstall does not look at the sign-in. It applies
    // to uninstalling too, since isInstalled plays no part.
    if (props_.isUserLoggedIn) {
        send(PluginActions::install());
    } else {
        presentSignIn();
    }
}

void PluginRowView::presentSignIn() {
    // One sheet at a time: a further tap does nothing while sheet_ is set.
    if (sheet_) return;
    // The parent is the card's top-level window, so a card inside a larger window can be removed
    // while its sheet stays open.
    auto* sheet = new QDialog(window());
    AccessibilityIds::setAccessiblityId(*sheet, PluginRow::pluginSignInSheet);
    // Closing the sheet deletes it, together with the screen its layout holds.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    keepSheetOverWindow(sheet);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    // The sheet is passed as the parent, and it is what the sign-in screen closes when it is done.
    if (props_.router) column->addWidget(props_.router(PluginRowRouting::Route::signIn, sheet));
    sheet_ = sheet;
    // Returns at once, unlike exec(), so no nested event loop runs inside the button's callback.
    sheet->open();
}

void PluginRowView::rebuildChips() {
    // Deleted later, not at once: a chip's click may change the store and bring new props while
    // that chip is still handling the click.
    for (StyledButton* chip : chips_) chip->deleteLater();
    chips_.clear();
    for (const PluginType type : props_.plugin.type) {
        auto* chip = new StyledButton(PlainButtonStyle(), QString::fromStdString(localizedName(type)), this);
        // The type is captured by value, since the loop variable ends with each pass.
        chip->setAction([this, type] { send(PluginActions::pluginType(type)); });
        AccessibilityIds::setAccessiblityId(*chip, PluginRow::pluginTypeChip);
        // A child added to a parent that is already on screen stays hidden until it is shown.
        chip->show();
        chips_.push_back(chip);
    }
}

void PluginRowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

// The preview, then the column of texts and the control, both centred in the card's height.
void PluginRowView::layoutContent() {
    const QSize preview = previewSize();
    const int pad = metrics_.padding;
    placePreview(preview);

    // For a medium card 500 wide the texts start at 14 + 185 + 18 = 217 and get 500 - 217 - 14 =
    // 269.
    const int left = pad + preview.width() + metrics_.spacing;
    const int textWidth = std::max(0, width() - left - pad);
    const int nameHeight = name_->fontMetrics().height();
    // The row is as high as the taller of label and chip. The first chip stands for the rest, as
    // they share one style.
    const int chipsHeight = std::max(categoryLabel_->sizeHint().height(),
                                     chips_.empty() ? 0 : chips_.front()->sizeHint().height());
    // Counts the full height set aside for the description, so the name and the control stay put
    // however many lines the text fills.
    const int total = nameHeight + rowNameBottom + metrics_.descriptionHeight + metrics_.descriptionBottom + chipsHeight +
                      rowChipsBottom + rowControlHeight;
    // Centres the block but never starts it above the padding; a block too tall for the card grows
    // downwards.
    int y = std::max(pad, (height() - total) / 2);

    name_->setGeometry(left, y, textWidth, nameHeight);
    // Cut from the name in props_, not from the label, so a wider card shows more of it again.
    name_->setText(name_->fontMetrics().elidedText(QString::fromStdString(props_.plugin.name), Qt::ElideRight, textWidth));
    y += nameHeight + rowNameBottom;

    description_->setGeometry(left, y, textWidth, metrics_.descriptionHeight);
    description_->setText(elidedLines(QString::fromStdString(props_.plugin.shortDescription), description_->font(),
                                         textWidth, metrics_.descriptionLines));
    y += metrics_.descriptionHeight + metrics_.descriptionBottom;

    const QSize label = categoryLabel_->sizeHint();
    categoryLabel_->setGeometry(left, y + (chipsHeight - label.height()) / 2, label.width(), label.height());
    // Chips follow the label in the order of the plugin's type list, each moved on by the width of
    // the one before it plus the gap.
    int x = left + label.width() + rowChipSpacing;
    for (StyledButton* chip : chips_) {
        const QSize size = chip->sizeHint();
        chip->setGeometry(x, y + (chipsHeight - size.height()) / 2, size.width(), size.height());
        x += size.width() + rowChipSpacing;
    }
    y += chipsHeight + rowChipsBottom;

    // Both controls get the same corner, because setProps leaves just one of them visible.
    const QSize control = install_->sizeHint();
    install_->setGeometry(left, y, control.width(), control.height());
    // 150 wide, or as wide as the label needs in a wider face.
    openFCP_->setGeometry(left, y, std::max(rowControlWidth, openFCP_->sizeHint().width()), rowControlHeight);
}

void PluginRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Qt draws a widget before its children, so the gradient lies behind the preview, texts and
    // buttons.
    painter.setBrush(qGradient(LinearGradient::cardGradient()));
    painter.drawPath(RoundedCornersShape{static_cast<double>(metrics_.cornerRadius), RectCorner::allCorners()}.path(QRectF(rect())));
}

void PluginRowView::placePreview(QSize size) {
    bool made = false;
    // Runs at each layout pass, because the preview's width changes with the card's and is part of
    // its inputs.
    VideoPreviewImageView* preview = updatePreview(
        PreviewInputs{imageURL_, props_.plugin.descriptionVideoURL, props_.plugin.name, size,
                      static_cast<double>(metrics_.previewCornerRadius), props_.usePopoverVideo},
        &made);
    // The identifier is set only when updatePreview reports that it made a new preview.
    if (made) AccessibilityIds::setAccessiblityId(*preview, PluginRow::pluginPreview);
    // Centred in the fixed card height: (200 - 172) / 2 = 14 on the medium card, (286 - 256) / 2 =
    // 15 on the large one.
    preview->move(metrics_.padding, (height() - size.height()) / 2);
}

// The card opens nothing itself; what follows is up to the callback in the props.
void PluginRowView::cardClicked() { send(PluginActions::openDetails()); }

}  // namespace tessaloom
