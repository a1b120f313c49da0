/*
 * Builds a library card from child widgets placed by hand, with no Qt layout. setProps stores the
 * new state, updates the buttons and then calls layoutContent, which also writes the shortened
 * texts; a resize runs only layoutContent, so both work from the same stored props_. Clicks go the
 * other way: the callbacks and cardClicked build a PluginActions value, and send hands it to the
 * action held in props_. Of the buttons, only the type buttons are made after construction;
 * install and open both exist from the start and are swapped by visibility.
 */
#include "Code/Common/CustomViews/UI/PluginLibraryRow.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>

#include "AccessibilityIds/UserLibrary.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/Row/PluginRowLogic.h"
#include "Code/Common/CustomViews/UI/ElidedLines.h"
#include "Code/Common/CustomViews/UI/InstallButton.h"
#include "Code/Common/CustomViews/UI/VideoPreviewImageView.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/KitStyle.h"
#include "Code/Common/UI/RoundedCornersShape.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/WebImageLoaders.h"
#include "Modules/UserLibrary/UserLibraryLayout.h"
#include "Platform/Localizer.h"

namespace tessaloom {

namespace {

using AccessibilityIds::UserLibrary;

constexpr int libraryNameBottom = 6;
constexpr int libraryTypesBottom = 12;
constexpr int libraryTypeSpacing = 5;
constexpr int libraryActionsSpacing = 14;
constexpr int libraryOpenWidth = 150;
constexpr int libraryControlHeight = 40;
constexpr int libraryDeleteIcon = 24;

QString libraryText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

// Makes a label owned by `parent`, with its colour set through the palette. Name and description
// get their text later, in layoutContent, because it depends on the width.
QLabel* libraryLabel(const QFont& font, const QColor& colour, UserLibrary id, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);  // server text: markup shows as typed
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    AccessibilityIds::setAccessiblityId(*label, id);
    return label;
}

}  // namespace

PluginLibraryRow::PluginLibraryRow(QWidget* parent) : VideoPreviewCard(parent) {
    AccessibilityIds::setAccessiblityId(*this, UserLibrary::pluginCard);
    setFixedHeight(UserLibraryLayout::rowMetrics().height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ringCardEdge(this, UserLibraryLayout::rowMetrics().cornerRadius);

    name_ = libraryLabel(Font::of(FontSpec{FontFace::sourceSansProBold, 24}), Qt::white, UserLibrary::pluginName, this);
    description_ = libraryLabel(Font::of(FontSpec{FontFace::sourceSansProRegular, 16}), qColor("grey70"),
                                UserLibrary::pluginShortDescription, this);
    // The description's box has a fixed height, so a text of one line must stick to the top to
    // stay next to the name.
    description_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    categoryLabel_ = libraryLabel(Font::of(FontSpec{FontFace::sourceSansProBold, 16}), Qt::white,
                                  UserLibrary::pluginCategoryLabel, this);
    categoryLabel_->setText(libraryText("mainCatalog_category") + QLatin1Char(':'));

    // The button callbacks capture only the card and look up props_.action at click time. They are
    // therefore wired once here and need no rewiring when setProps brings another action.
    install_ = new InstallButton(InstallButton::Inputs{}, [this] { send(PluginActions::install()); }, this);
    AccessibilityIds::setAccessiblityId(*install_, UserLibrary::pluginInstallButton);

    openFCP_ = new StyledButton(MainButtonStyle(), libraryText("common_open_fcp"), this);
    openFCP_->setAction([this] { send(PluginActions::openFCP()); });
    AccessibilityIds::setAccessiblityId(*openFCP_, UserLibrary::pluginOpenFCPButton);
    openFCP_->hide();

    delete_ = new StyledButton(PlainButtonStyle(), {}, this);
    delete_->setImage([](QSize size, std::optional<QColor> tint) { return AssetCatalog::pixmap("iconDelete", size, tint); },
                      QSize(libraryDeleteIcon, libraryDeleteIcon), StyledButton::ImageTint::fixed(qColor("warning")));
    delete_->setAction([this] { send(PluginActions::deletePlugin()); });
    delete_->setToolTip(libraryText("common_delete"));
    AccessibilityIds::setAccessiblityId(*delete_, UserLibrary::pluginDeleteButton);
}

PluginLibraryRow::~PluginLibraryRow() = default;

// Both comparisons must run before props_ is overwritten, since they need the old plugin. The
// layout comes last because it reads the new address, the button visibility and the new type
// buttons.
void PluginLibraryRow::setProps(const Props& props) {
    // False on the first call: a card that had no plugin yet has no pointer state to reset.
    const bool anotherPlugin = hasProps_ && props.plugin.id != props_.plugin.id;
    const bool typesChanged = !hasProps_ || props.plugin.type != props_.plugin.type;
    props_ = props;
    hasProps_ = true;
    if (anotherPlugin) resetPointerState();
    // The address is built from the requested size, not from the preview's current width, so
    // resizing the card does not change which picture is asked for.
    imageURL_ = props_.plugin.image ? scaledImageURL(*props_.plugin.image, QSizeF(props_.size)) : std::nullopt;
    const bool captions = isCaptionsEntry(props_.plugin);
    // The inputs are refreshed even for a captions card, where this button is hidden:
    // layoutContent still uses its size hint for the height of the actions line.
    install_->setInputs(InstallButton::Inputs{props_.isInstalled, props_.installProgress, true, props_.downloadFailures});
    install_->setVisible(!captions);
    openFCP_->setVisible(captions);
    // Kept behind a check so that frequent updates, such as install progress, leave the existing
    // type buttons in place.
    if (typesChanged) rebuildTypeButtons();
    layoutContent();
}

// The width follows the card's current width, while the height is fixed by the props; the result
// changes with each change of width that the layout rule reacts to.
QSize PluginLibraryRow::previewSize() const {
    return {UserLibraryLayout::previewWidth(width()), props_.size.height()};
}

QSize PluginLibraryRow::sizeHint() const { return {560, UserLibraryLayout::rowMetrics().height}; }

// An empty action is allowed: the click then does nothing.
void PluginLibraryRow::send(const PluginActions& action) const {
    if (props_.action) props_.action(action);
}

void PluginLibraryRow::rebuildTypeButtons() {
    // Deletion is deferred because a click on one of these buttons can lead, through the action,
    // back into setProps; destroying the button at once would pull it away under its own running
    // callback.
    for (StyledButton* button : typeButtons_) button->deleteLater();
    typeButtons_.clear();
    for (const PluginType type : props_.plugin.type) {
        auto* button = new StyledButton(PlainButtonStyle(), QString::fromStdString(localizedName(type)), this);
        button->setAction([this, type] { send(PluginActions::pluginType(type)); });
        AccessibilityIds::setAccessiblityId(*button, UserLibrary::pluginTypeButton);
        // A child added to a parent that is already on screen stays hidden until it is shown
        // explicitly.
        button->show();
        typeButtons_.push_back(button);
    }
}

void PluginLibraryRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

// The preview, then the column of texts and the actions line, both centred in the card's height.
void PluginLibraryRow::layoutContent() {
    const PluginRowMetrics& metrics = UserLibraryLayout::rowMetrics();
    const QSize preview = previewSize();
    const int pad = metrics.padding;
    bool made = false;
    VideoPreviewImageView* view =
        updatePreview(PreviewInputs{imageURL_, props_.plugin.descriptionVideoURL, props_.plugin.name, preview,
                                    static_cast<double>(metrics.previewCornerRadius), props_.usePopoverVideo},
                      &made);
    // `made` reports a newly created view, so the identifier is set once for each view and not on
    // every layout pass.
    if (made) AccessibilityIds::setAccessiblityId(*view, UserLibrary::pluginPreview);
    view->move(pad, (height() - preview.height()) / 2);

    const int left = pad + preview.width() + metrics.spacing;
    // Clamped at zero for a card too narrow to hold the preview, its spacing and both paddings.
    const int textWidth = std::max(0, width() - left - pad);
    const int nameHeight = name_->fontMetrics().height();
    // The line is as tall as its tallest member; a plugin without types is measured by the
    // category label alone.
    int typesHeight = categoryLabel_->sizeHint().height();
    for (StyledButton* button : typeButtons_) typesHeight = std::max(typesHeight, button->sizeHint().height());
    const int actionsHeight = std::max(libraryControlHeight, install_->sizeHint().height());
    const int total = nameHeight + libraryNameBottom + metrics.descriptionHeight + metrics.descriptionBottom + typesHeight +
                      libraryTypesBottom + actionsHeight;
    // Centres the column but never starts it above the padding. In a card 220 high with a padding
    // of 24, a column of 190 would start at 15 and is moved to 24.
    int y = std::max(pad, (height() - total) / 2);

    name_->setGeometry(left, y, textWidth, nameHeight);
    // Shortened from the full name in props_, not from the label's present text, which may already
    // be cut; a card that grows wider thus regains the whole name.
    name_->setText(name_->fontMetrics().elidedText(QString::fromStdString(props_.plugin.name), Qt::ElideRight, textWidth));
    y += nameHeight + libraryNameBottom;

    description_->setGeometry(left, y, textWidth, metrics.descriptionHeight);
    description_->setText(elidedLines(QString::fromStdString(props_.plugin.shortDescription), description_->font(), textWidth,
                                      metrics.descriptionLines));
    y += metrics.descriptionHeight + metrics.descriptionBottom;

    const QSize label = categoryLabel_->sizeHint();
    categoryLabel_->setGeometry(left, y + (typesHeight - label.height()) / 2, label.width(), label.height());
    int x = left + label.width() + libraryTypeSpacing;
    for (StyledButton* button : typeButtons_) {
        const QSize size = button->sizeHint();
        button->setGeometry(x, y + (typesHeight - size.height()) / 2, size.width(), size.height());
        x += size.width() + libraryTypeSpacing;
    }
    y += typesHeight + libraryTypesBottom;

    const QSize control = install_->sizeHint();
    // Install and open share the same left edge, as setProps shows just one of them.
    install_->setGeometry(left, y + (actionsHeight - control.height()) / 2, control.width(), control.height());
    // 150 wide, or as wide as the label needs in a wider face.
    const int openWidth = std::max(libraryOpenWidth, openFCP_->sizeHint().width());
    openFCP_->setGeometry(left, y + (actionsHeight - libraryControlHeight) / 2, openWidth, libraryControlHeight);
    const QSize bin = delete_->sizeHint();
    // isVisibleTo asks whether the button would show if the card did, so the answer is right even
    // while the card itself is not on screen.
    const int controlRight = left + (openFCP_->isVisibleTo(this) ? openWidth : control.width()) + libraryActionsSpacing;
    // The bin sits at the far end unless that would overlap the control. With a card 560 wide, a
    // padding of 20 and a bin of 24 it goes to 516; if controlRight were 530 it would go there
    // instead.
    delete_->setGeometry(std::max(controlRight, width() - pad - bin.width()), y + (actionsHeight - bin.height()) / 2, bin.width(),
                         bin.height());
}

// Fills the card with a gradient cut to the same corner radius that the edge ring is given.
void PluginLibraryRow::paintEvent(QPaintEvent*) {
    const PluginRowMetrics& metrics = UserLibraryLayout::rowMetrics();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qGradient(LinearGradient::cardGradient()));
    painter.drawPath(RoundedCornersShape{static_cast<double>(metrics.cornerRadius), RectCorner::allCorners()}.path(QRectF(rect())));
}

void PluginLibraryRow::cardClicked() { send(PluginActions::openDetails()); }

}  // namespace tessaloom
