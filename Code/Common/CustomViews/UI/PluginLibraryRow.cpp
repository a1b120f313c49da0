#include "Code/Common/CustomViews/UI/PluginLibraryRow.h"

#include <algorithm>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "AccessibilityIds/UserLibrary.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/Row/PluginRowLogic.h"
#include "Code/Common/CustomViews/UI/ElidedLines.h"
#include "Code/Common/CustomViews/UI/InstallButton.h"
#include "Code/Common/CustomViews/UI/VideoPreviewImageView.h"
#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"  // completes the view's player pointers
#include "Code/Common/CustomViews/VideoLinks.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/RoundedCornersShape.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/WebImageLoaders.h"
#include "Modules/UserLibrary/UserLibraryLayout.h"
#include "Platform/BundleInfo.h"
#include "Platform/Localizer.h"
#include "Platform/Workspace.h"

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

PluginLibraryRow::PluginLibraryRow(QWidget* parent) : QWidget(parent) {
    AccessibilityIds::setAccessiblityId(*this, UserLibrary::pluginCard);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(UserLibraryLayout::rowMetrics().height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    name_ = libraryLabel(Font::of(FontSpec{FontFace::sourceSansProBold, 24}), Qt::white, UserLibrary::pluginName, this);
    description_ = libraryLabel(Font::of(FontSpec{FontFace::sourceSansProRegular, 16}), qColor("grey70"),
                                UserLibrary::pluginShortDescription, this);
    description_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    categoryLabel_ = libraryLabel(Font::of(FontSpec{FontFace::sourceSansProBold, 16}), Qt::white,
                                  UserLibrary::pluginCategoryLabel, this);
    categoryLabel_->setText(libraryText("mainCatalog_category") + QLatin1Char(':'));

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

PluginLibraryRow::~PluginLibraryRow() {
    qApp->removeEventFilter(this);
    // The preview goes first, so that its pop-over's closing reaches a whole card.
    delete preview_;
}

void PluginLibraryRow::setProps(const Props& props) {
    const bool anotherPlugin = hasProps_ && props.plugin.id != props_.plugin.id;
    const bool typesChanged = !hasProps_ || props.plugin.type != props_.plugin.type;
    props_ = props;
    hasProps_ = true;
    if (anotherPlugin) {
        isHovering_ = false;
        setPopoverFlag(false);
    }
    imageURL_ = props_.plugin.image ? scaledImageURL(*props_.plugin.image, QSizeF(props_.size)) : std::nullopt;
    const bool captions = isCaptionsEntry(props_.plugin);
    install_->setInputs(InstallButton::Inputs{props_.isInstalled, props_.installProgress, true, props_.downloadFailures});
    install_->setVisible(!captions);
    openFCP_->setVisible(captions);
    if (typesChanged) rebuildTypeButtons();
    layoutContent();
    if (preview_) preview_->refresh();
}

QSize PluginLibraryRow::previewSize() const {
    return {UserLibraryLayout::previewWidth(width()), props_.size.height()};
}

QSize PluginLibraryRow::sizeHint() const { return {560, UserLibraryLayout::rowMetrics().height}; }

void PluginLibraryRow::send(const PluginActions& action) const {
    if (props_.action) props_.action(action);
}

void PluginLibraryRow::rebuildTypeButtons() {
    for (StyledButton* button : typeButtons_) button->deleteLater();
    typeButtons_.clear();
    for (const PluginType type : props_.plugin.type) {
        auto* button = new StyledButton(PlainButtonStyle(), QString::fromStdString(localizedName(type)), this);
        button->setAction([this, type] { send(PluginActions::pluginType(type)); });
        AccessibilityIds::setAccessiblityId(*button, UserLibrary::pluginTypeButton);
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
    updatePreview(preview);
    preview_->move(pad, (height() - preview.height()) / 2);

    const int left = pad + preview.width() + metrics.spacing;
    const int textWidth = std::max(0, width() - left - pad);
    const int nameHeight = name_->fontMetrics().height();
    int typesHeight = categoryLabel_->sizeHint().height();
    for (StyledButton* button : typeButtons_) typesHeight = std::max(typesHeight, button->sizeHint().height());
    const int actionsHeight = std::max(libraryControlHeight, install_->sizeHint().height());
    const int total = nameHeight + libraryNameBottom + metrics.descriptionHeight + metrics.descriptionBottom + typesHeight +
                      libraryTypesBottom + actionsHeight;
    int y = std::max(pad, (height() - total) / 2);

    name_->setGeometry(left, y, textWidth, nameHeight);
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
    install_->setGeometry(left, y + (actionsHeight - control.height()) / 2, control.width(), control.height());
    // 150 wide, or as wide as the label needs in a wider face.
    const int openWidth = std::max(libraryOpenWidth, openFCP_->sizeHint().width());
    openFCP_->setGeometry(left, y + (actionsHeight - libraryControlHeight) / 2, openWidth, libraryControlHeight);
    const QSize bin = delete_->sizeHint();
    const int controlRight = left + (openFCP_->isVisibleTo(this) ? openWidth : control.width()) + libraryActionsSpacing;
    delete_->setGeometry(std::max(controlRight, width() - pad - bin.width()), y + (actionsHeight - bin.height()) / 2, bin.width(),
                         bin.height());
}

void PluginLibraryRow::paintEvent(QPaintEvent*) {
    const PluginRowMetrics& metrics = UserLibraryLayout::rowMetrics();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qGradient(LinearGradient::cardGradient()));
    painter.drawPath(RoundedCornersShape{static_cast<double>(metrics.cornerRadius), RectCorner::allCorners()}.path(QRectF(rect())));
}

void PluginLibraryRow::updatePreview(QSize size) {
    PreviewInputs inputs{imageURL_, props_.plugin.descriptionVideoURL, size, props_.usePopoverVideo};
    if (preview_ && previewInputs_ == inputs) return;
    // The view takes its inputs once: a new picture, video or size makes a new view. Its open
    // pop-over goes with it, and so does the flag.
    delete preview_;
    if (showVideoPopover_) setPopoverFlag(false);

    VideoPreviewImageView::Inputs made;
    made.imageURL = inputs.imageURL;
    made.videoURL = inputs.videoURL;
    made.pluginName = props_.plugin.name;
    made.frameWidth = size.width();
    made.frameHeight = size.height();
    made.cornerRadius = UserLibraryLayout::rowMetrics().previewCornerRadius;
    made.usePopoverVideo = inputs.usePopoverVideo;
    unaflow::Binding<bool> popover([this] { return showVideoPopover_; }, [this](const bool& shown) { setPopoverFlag(shown); });
    unaflow::Binding<bool> hovering([this] { return isHovering_; }, [this](const bool& over) { isHovering_ = over; });
    preview_ = new VideoPreviewImageView(std::move(made), {}, std::move(popover), std::move(hovering),
                                         videoHosts(platform::BundleInfo::main()), platform::Workspace::current(), this);
    AccessibilityIds::setAccessiblityId(*preview_, UserLibrary::pluginPreview);
    previewInputs_ = std::move(inputs);
    if (isVisible()) preview_->show();
}

// The open pop-over takes the pointer, and the card is sent a leave as soon as it opens although the
// pointer did not move off the card. So while it is open the card follows the pointer's moves itself.
void PluginLibraryRow::setPopoverFlag(bool shown) {
    showVideoPopover_ = shown;
    if (shown) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool PluginLibraryRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && showVideoPopover_) {
        const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
        if (!rect().contains(mapFromGlobal(global.toPoint()))) pointerLeft();
    }
    return QWidget::eventFilter(watched, event);
}

void PluginLibraryRow::pointerLeft() {
    isHovering_ = false;
    setPopoverFlag(false);
    if (preview_) preview_->refresh();
}

void PluginLibraryRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    isHovering_ = true;
    if (preview_) preview_->refresh();
}

void PluginLibraryRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (preview_ && preview_->popover()) return;  // the pop-over took the pointer; its moves decide
    pointerLeft();
}

void PluginLibraryRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PluginLibraryRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        send(PluginActions::openDetails());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace tessaloom
