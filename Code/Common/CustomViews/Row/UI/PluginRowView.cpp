#include "Code/Common/CustomViews/Row/UI/PluginRowView.h"

#include <algorithm>

#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "AccessibilityIds/PluginRow.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/ElidedLines.h"
#include "Code/Common/CustomViews/UI/InstallButton.h"
#include "Code/Common/CustomViews/UI/VideoPreviewImageView.h"
#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"  // completes the view's player pointers
#include "Code/Common/CustomViews/VideoLinks.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/RoundedCornersShape.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/WebImageLoaders.h"
#include "Platform/BundleInfo.h"
#include "Platform/Localizer.h"
#include "Platform/Workspace.h"

namespace tessaloom {

namespace {

using AccessibilityIds::PluginRow;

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

PluginRowView::PluginRowView(const PluginRowMetrics& metrics, QWidget* parent) : QWidget(parent), metrics_(metrics) {
    AccessibilityIds::setAccessiblityId(*this, PluginRow::pluginCard);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(metrics_.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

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

    install_ = new InstallButton(InstallButton::Inputs{}, [this] { toggleInstall(); }, this);
    AccessibilityIds::setAccessiblityId(*install_, PluginRow::pluginInstallButton);

    openFCP_ = new StyledButton(MainButtonStyle(), rowText("common_open_fcp"), this);
    openFCP_->setAction([this] { send(PluginActions::openFCP()); });
    AccessibilityIds::setAccessiblityId(*openFCP_, PluginRow::pluginOpenFCPButton);
    openFCP_->hide();
}

PluginRowView::~PluginRowView() {
    qApp->removeEventFilter(this);
    // The preview goes first, so that its pop-over's closing reaches a whole card.
    delete preview_;
}

void PluginRowView::setProps(const Props& props) {
    const bool typesChanged = props.plugin.type != props_.plugin.type || chips_.empty() != props.plugin.type.empty();
    props_ = props;
    const auto scaled = props_.plugin.image
                            ? scaledImageURL(*props_.plugin.image, QSizeF(metrics_.imageRequestWidth, metrics_.imageRequestHeight))
                            : std::nullopt;
    imageURL_ = scaled;
    install_->setInputs(InstallButton::Inputs{props_.isInstalled, props_.installProgress, props_.isUserLoggedIn,
                                              props_.downloadFailures});
    install_->setVisible(!props_.isCaptionsEntry);
    openFCP_->setVisible(props_.isCaptionsEntry);
    if (typesChanged) rebuildChips();
    layoutContent();
}

QSize PluginRowView::previewSize() const { return {metrics_.previewWidth(width()), metrics_.previewHeight}; }

QSize PluginRowView::sizeHint() const { return {&metrics_ == &PluginRowMetrics::large() ? 900 : 560, metrics_.height}; }

void PluginRowView::send(const PluginActions& action) const {
    if (props_.action) props_.action(action);
}

void PluginRowView::toggleInstall() {
    if (props_.isUserLoggedIn) {
        send(PluginActions::install());
    } else {
        presentSignIn();
    }
}

void PluginRowView::presentSignIn() {
    if (sheet_) return;
    auto* sheet = new QDialog(window());
    AccessibilityIds::setAccessiblityId(*sheet, PluginRow::pluginSignInSheet);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    if (props_.router) column->addWidget(props_.router(PluginRowRouting::Route::signIn, sheet));
    sheet_ = sheet;
    sheet->open();
}

void PluginRowView::rebuildChips() {
    for (StyledButton* chip : chips_) chip->deleteLater();
    chips_.clear();
    for (const PluginType type : props_.plugin.type) {
        auto* chip = new StyledButton(PlainButtonStyle(), QString::fromStdString(localizedName(type)), this);
        chip->setAction([this, type] { send(PluginActions::pluginType(type)); });
        AccessibilityIds::setAccessiblityId(*chip, PluginRow::pluginTypeChip);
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
    updatePreview(preview);
    preview_->move(pad, (height() - preview.height()) / 2);

    const int left = pad + preview.width() + metrics_.spacing;
    const int textWidth = std::max(0, width() - left - pad);
    const int nameHeight = name_->fontMetrics().height();
    const int chipsHeight = std::max(categoryLabel_->sizeHint().height(),
                                     chips_.empty() ? 0 : chips_.front()->sizeHint().height());
    const int total = nameHeight + rowNameBottom + metrics_.descriptionHeight + metrics_.descriptionBottom + chipsHeight +
                      rowChipsBottom + rowControlHeight;
    int y = std::max(pad, (height() - total) / 2);

    name_->setGeometry(left, y, textWidth, nameHeight);
    name_->setText(name_->fontMetrics().elidedText(QString::fromStdString(props_.plugin.name), Qt::ElideRight, textWidth));
    y += nameHeight + rowNameBottom;

    description_->setGeometry(left, y, textWidth, metrics_.descriptionHeight);
    description_->setText(elidedLines(QString::fromStdString(props_.plugin.shortDescription), description_->font(),
                                         textWidth, metrics_.descriptionLines));
    y += metrics_.descriptionHeight + metrics_.descriptionBottom;

    const QSize label = categoryLabel_->sizeHint();
    categoryLabel_->setGeometry(left, y + (chipsHeight - label.height()) / 2, label.width(), label.height());
    int x = left + label.width() + rowChipSpacing;
    for (StyledButton* chip : chips_) {
        const QSize size = chip->sizeHint();
        chip->setGeometry(x, y + (chipsHeight - size.height()) / 2, size.width(), size.height());
        x += size.width() + rowChipSpacing;
    }
    y += chipsHeight + rowChipsBottom;

    const QSize control = install_->sizeHint();
    install_->setGeometry(left, y, control.width(), control.height());
    // 150 wide, or as wide as the label needs in a wider face.
    openFCP_->setGeometry(left, y, std::max(rowControlWidth, openFCP_->sizeHint().width()), rowControlHeight);
}

void PluginRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qGradient(LinearGradient::cardGradient()));
    painter.drawPath(RoundedCornersShape{static_cast<double>(metrics_.cornerRadius), RectCorner::allCorners()}.path(QRectF(rect())));
}

void PluginRowView::updatePreview(QSize size) {
    PreviewInputs inputs{imageURL_, props_.plugin.descriptionVideoURL, props_.plugin.name, size, props_.usePopoverVideo};
    if (preview_ && previewInputs_ == inputs) return;
    // The view takes its inputs once: a new picture, video or size makes a new view. Its open
    // pop-over goes with it; the flag follows, so the card never claims a pop-over it does not show.
    delete preview_;
    if (showVideoPopover_) setPopoverFlag(false);

    VideoPreviewImageView::Inputs made;
    made.imageURL = inputs.imageURL;
    if (!inputs.videoURL.empty()) made.videoURL = inputs.videoURL;
    made.pluginName = inputs.pluginName;
    made.frameWidth = size.width();
    made.frameHeight = size.height();
    made.cornerRadius = metrics_.previewCornerRadius;
    made.usePopoverVideo = inputs.usePopoverVideo;
    unaflow::Binding<bool> popover([this] { return showVideoPopover_; }, [this](const bool& shown) { setPopoverFlag(shown); });
    unaflow::Binding<bool> hovering([this] { return isHovering_; }, [this](const bool& over) { isHovering_ = over; });
    preview_ = new VideoPreviewImageView(std::move(made), {}, std::move(popover), std::move(hovering),
                                         videoHosts(platform::BundleInfo::main()), platform::Workspace::current(), this);
    AccessibilityIds::setAccessiblityId(*preview_, PluginRow::pluginPreview);
    previewInputs_ = std::move(inputs);
    if (isVisible()) preview_->show();
}

// While the pop-over is open it takes the pointer's events, and the card is sent a leave as soon as it
// opens although the pointer has not moved off the card. So the card then follows the pointer itself:
// every move the application sees while the pop-over is open.
void PluginRowView::setPopoverFlag(bool shown) {
    showVideoPopover_ = shown;
    if (shown) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool PluginRowView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && showVideoPopover_) {
        const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
        if (!rect().contains(mapFromGlobal(global.toPoint()))) pointerLeft();
    }
    return QWidget::eventFilter(watched, event);
}

void PluginRowView::pointerLeft() {
    isHovering_ = false;
    setPopoverFlag(false);
    if (preview_) preview_->refresh();
}

void PluginRowView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    isHovering_ = true;
    if (preview_) preview_->refresh();
}

void PluginRowView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (preview_ && preview_->popover()) return;  // the pop-over took the pointer; its moves decide
    pointerLeft();
}

void PluginRowView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PluginRowView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        send(PluginActions::openDetails());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace tessaloom
