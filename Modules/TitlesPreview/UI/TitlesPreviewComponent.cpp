/*
 * Shows the selected title on a black canvas with two stepping arrows, above a cue list supplied
 * by the router. New props and resizes take the same path: `layOut` computes the geometry and
 * places the widgets, then `refresh` sets the arrows and the picture. That order is needed,
 * because `refresh` asks the geometry whether there is anything to draw. The picture keeps its
 * last title, and comparing against it avoids rendering the same one again.
 */
#include "Modules/TitlesPreview/UI/TitlesPreviewComponent.h"

#include <cmath>
#include <string>
#include <utility>

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>

#include "AccessibilityIds/Captions.h"
#include "Code/Common/UI/AccessibilityIdentifier.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/TextEffects/Renderer/UI/TextEffectsPreviewView.h"
#include "Modules/TitlesPreview/TitlesPreviewSelection.h"

namespace tessaloom {
namespace {

using AccessibilityIds::Captions;

// A plain widget filled with one kit colour.
class TitlesPreviewFill final : public QWidget {
public:
    TitlesPreviewFill(QColor colour, QWidget* parent) : QWidget(parent), colour_(std::move(colour)) {}

protected:
    // The temporary painter lives to the end of the statement, so painting is finished before the
    // event returns.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

private:
    QColor colour_;
};

// A 28-point rounded square of "grey5" with the arrow picture, 16 points, in its centre.
class TitlesPreviewArrow final : public QPushButton {
public:
    // The name is kept as a bare pointer and read at each paint, so it must outlive the button;
    // string literals do.
    TitlesPreviewArrow(const char* picture, QWidget* parent) : QPushButton(parent), picture_(picture) {
        setFixedSize(TitlesPreviewComponent::arrowSide, TitlesPreviewComponent::arrowSide);
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        // A click on an arrow leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // The base class does not paint, so the button looks the same whether pressed or not.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        square.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(square, qColor("grey5"));
        const QSize icon(16, 16);
        const QPixmap pixmap = AssetCatalog::pixmap(picture_, icon, std::nullopt, devicePixelRatioF());
        painter.drawPixmap(QRect(QPoint((width() - icon.width()) / 2, (height() - icon.height()) / 2), icon), pixmap);
    }

private:
    const char* picture_;
};

}  // namespace

// Each widget is the parent of a later one, so the members must stay declared in this order: area,
// box, picture. The arrows are created after the box and therefore lie above it where they
// overlap.
TitlesPreviewComponent::TitlesPreviewComponent(QWidget* parent)
    : QWidget(parent),
      previewArea_(new TitlesPreviewFill(qColor("tlBackground"), this)),
      box_(new TitlesPreviewFill(Qt::black, previewArea_)),
      picture_(new TextEffectsPreviewView(box_)),
      previous_(new TitlesPreviewArrow("iconArrowLeft", previewArea_)),
      next_(new TitlesPreviewArrow("iconArrowRight", previewArea_)) {
    // A plain child widget does not paint its palette's window colour unless this is set.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, qColor("grey20"));
    setPalette(background);
    setAccessibilityIdentifier(box_, Captions::titlesPreviewCanvas);
    setAccessibilityIdentifier(picture_, Captions::titlesPreviewPicture);
    setAccessibilityIdentifier(previous_, Captions::titlesPreviewPrevious);
    setAccessibilityIdentifier(next_, Captions::titlesPreviewNext);
    picture_->hide();
    previous_->hide();
    next_->hide();
    // The callback is looked up at the click, so it is the one from the latest props. False steps
    // back, true steps forward.
    connect(previous_, &QPushButton::clicked, this, [this] {
        if (props_ && props_->changeSelectedCue) props_->changeSelectedCue(false);
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        if (props_ && props_->changeSelectedCue) props_->changeSelectedCue(true);
    });
}

// The result is also what `refresh` compares to decide on rendering, so a setting left out here
// would neither be drawn nor cause a new picture.
std::optional<TextEffectsRenderer::Props> TitlesPreviewComponent::rendererProps(const Props& props) {
    auto text = TitlesPreviewSelection::titleText(props.subtitles, props.selectedCuePosition);
    if (!text) return std::nullopt;
    TextEffectsRenderer::Props title;
    title.text = std::move(*text);
    title.fontFamily = props.fontFamily;
    title.fontWeight = props.fontWeight;
    title.fontSize = props.fontSize;
    title.alignment = props.textAlignment;
    title.lineSpacing = props.lineSpacing;
    title.tracking = props.tracking;
    title.baseline = props.baseline;
    title.textColor = props.textColor;
    title.textBackgroundColor = props.textBackgroundColor;
    title.textBackgroundWidth = props.textBackgroundWidth;
    title.textBackgroundHeight = props.textBackgroundHeight;
    title.textBackgroundCornerRadius = props.textBackgroundCornerRadius;
    title.position = props.position;
    title.outlineEffect = props.outlineEffect;
    title.faceEffect = props.faceEffect;
    title.glowEffect = props.glowEffect;
    title.dropShadowEffect = props.dropShadowEffect;
    return title;
}

void TitlesPreviewComponent::setProps(const Props& props) {
    // Has to be read before the assignment below, which makes `props_` non-empty for good.
    const bool first = !props_;
    props_ = props;
    if (first) {
        // The list is requested once, with the first props; routers that come with later props are
        // not asked.
        auto built = props_->router.view(EditTitlesRouting::Route::subtitlesList);
        std::unique_ptr<QWidget> list =
            built.isTrueContent() ? std::move(built.trueContent()) : std::move(built.falseContent());
        if (list) {
            // Ownership passes from the smart pointer to the Qt parent set on the next line.
            cueList_ = list.release();
            cueList_->setParent(this);
            setAccessibilityIdentifier(cueList_, Captions::titlesPreviewCueList);
            // Changing a widget's parent hides it, so it has to be shown again.
            cueList_->show();
        }
    }
    layOut();
    refresh();
}

void TitlesPreviewComponent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
    refresh();
}

void TitlesPreviewComponent::layOut() {
    // A resize can come before the first props; the landscape frame stands in until then.
    const auto resolution = props_ ? props_->selectedResolution : captions::Resolution::ultraHD;
    geometry_ = TitlesPreviewGeometry::make(width(), height(), resolution);
    // The area's height is rounded once and reused below, so the arrows and the list line up with
    // its actual edge.
    const int areaHeight = static_cast<int>(std::lround(geometry_.previewHeight));
    previewArea_->setGeometry(0, 0, width(), areaHeight);

    // Rounded to whole pixels around the area's centre; the picture overhangs the box by half the
    // inset on each side, which the box (its parent) cuts off.
    const QSizeF canvas(geometry_.canvasWidth, geometry_.canvasHeight);
    const QPointF centre(width() / 2.0, areaHeight / 2.0);
    const QRectF boxRect(centre.x() - geometry_.boxWidth / 2, centre.y() - canvas.height() / 2, geometry_.boxWidth,
                         canvas.height());
    box_->setGeometry(boxRect.toRect());
    const QRectF pictureRect(centre.x() - canvas.width() / 2, centre.y() - canvas.height() / 2, canvas.width(),
                             canvas.height());
    // A child's position is relative to its parent, so the box must be placed first. On an
    // 800-wide widget with an 800-wide canvas the box is 778 wide and starts at 11, which puts the
    // picture at -11 inside it.
    picture_->setGeometry(pictureRect.translated(-box_->pos()).toRect());

    const int arrowTop = areaHeight - arrowBottomInset - arrowSide;
    previous_->move(arrowSideInset, arrowTop);
    next_->move(width() - arrowSideInset - arrowSide, arrowTop);

    if (cueList_) {
        const int top = areaHeight + listSpacing;
        // In a very low widget the height left over would be negative, so the list shrinks to 0
        // instead.
        cueList_->setGeometry(0, top, width(), std::max(0, height() - top - listBottomMargin));
    }
}

void TitlesPreviewComponent::refresh() {
    if (!props_) return;
    // The arrows are set before the title is examined, so the user can still step away from a
    // blank cue.
    const auto arrows = TitlesPreviewSelection::arrows(props_->subtitles, props_->selectedCuePosition);
    previous_->setVisible(arrows.previous);
    next_->setVisible(arrows.next);

    const auto title = geometry_.isEmpty() ? std::nullopt : rendererProps(*props_);
    if (!title) {
        // Cleared, so that the next title never shows this one's frame while it renders.
        picture_->hide();
        picture_->imageHost()->setImage(std::nullopt);
        // The picture's props still hold the last title after clearing. Going from a title to a
        // blank cue and back would find them equal and show an empty image, so this flag forces a
        // render.
        pictureCleared_ = true;
        return;
    }
    // The frame depends on the resolution alone, not on the widget's size, so the same title gives
    // the same picture in any window.
    const auto pixels = TitlesPreviewGeometry::canvasPixelSize(props_->selectedResolution);
    const QSize canvasPixelSize(pixels.width, pixels.height);
    // A resize changes neither: only new title props or a new frame re-render the picture.
    if (pictureCleared_ || !(picture_->props() == *title) || picture_->canvasPixelSize() != canvasPixelSize) {
        picture_->setProps(*title, canvasPixelSize);
        pictureCleared_ = false;
    }
    picture_->show();
}

}  // namespace tessaloom
