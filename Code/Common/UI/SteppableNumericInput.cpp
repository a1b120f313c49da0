/*
 * Combines an axis label, a drag handle and a text field into one number input, with both ways of
 * changing the number ending in setValue(). The handle turns left-button events into beginDrag(),
 * dragTo() and endDrag(), in that order; dragTo() measures from the point that beginDrag() stored,
 * so it needs a press first. dragStep() works out the new number from the current and previous
 * translation and the estimated remaining travel. setValue() then stores it, refreshes the field
 * and reports it.
 */
#include "Code/Common/UI/SteppableNumericInput.h"

#include <QHBoxLayout>
#include <QMouseEvent>

#include "Code/Common/UI/PixelsTextField.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"

namespace tessaloom {

namespace {

// Axis::all yields an empty text, yet the label is still created, so its minimum size keeps room
// for the handle.
QString axisText(Axis axis) {
    switch (axis) {
        case Axis::x: return QStringLiteral("X");
        case Axis::y: return QStringLiteral("Y");
        case Axis::z: return QStringLiteral("Z");
        case Axis::all: break;
    }
    return {};
}

Qt::CursorShape axisCursor(Axis axis) {
    switch (axis) {
        case Axis::x: return Qt::SizeHorCursor;
        case Axis::y: return Qt::SizeVerCursor;
        case Axis::z: return Qt::ClosedHandCursor;
        case Axis::all: break;
    }
    return Qt::ArrowCursor;
}

// The invisible handle over the axis label that takes the drag.
class AxisHandle : public QWidget {
public:
    // The handle keeps a plain reference to the input. That holds because it is a child of the
    // input's label and so is destroyed along with the input.
    AxisHandle(SteppableNumericInput& input, QWidget* parent) : QWidget(parent), input_(input) {
        setObjectName(QStringLiteral("axisHandle"));
        setFixedSize(25, 20);
        setCursor(axisCursor(input.axis()));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            input_.beginDrag(point(event), event->timestamp());
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) {
            input_.dragTo(point(event), event->timestamp());
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            // The release position counts as a last step, so onChange hears from a release even
            // when the pointer has not moved since the previous event.
            input_.dragTo(point(event), event->timestamp());
            input_.endDrag();
        }
    }

private:
    static DragVector point(QMouseEvent* event) { return {event->position().x(), event->position().y()}; }
    SteppableNumericInput& input_;
};

constexpr std::size_t keptSamples = 16;

}  // namespace

SteppableNumericInput::SteppableNumericInput(Axis axis, std::function<void(double)> onChange, QWidget* parent)
    : SteppableNumericInput(0, axis, std::move(onChange), parent) {
}

SteppableNumericInput::SteppableNumericInput(double value, Axis axis, std::function<void(double)> onChange,
                                             QWidget* parent)
    : QWidget(parent), axis_(axis), onChange_(std::move(onChange)), value_(value), lastValue_(value) {
    setObjectName(QStringLiteral("steppableNumericInput"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    auto* label = new QLabel(axisText(axis), this);
    label->setObjectName(QStringLiteral("axisLabel"));
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, basekit::toQColor(NamedColors::white()));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(25, 20);
    auto* handle = new AxisHandle(*this, label);
    handle->move((label->minimumWidth() - handle->width()) / 2, (label->minimumHeight() - handle->height()) / 2);
    row->addWidget(label, 0, Qt::AlignVCenter);

    field_ = new PixelsTextField(
        unaflow::Binding<double>([this] { return value_; }, [this](const double& typed) { setValue(typed); }), this);
    row->addWidget(field_, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

void SteppableNumericInput::beginDrag(DragVector position, std::uint64_t timestamp) {
    dragStart_ = position;
    lastDragPosition_ = {};
    samples_.assign(1, DragSample{timestamp, position});
}

void SteppableNumericInput::dragTo(DragVector position, std::uint64_t timestamp) {
    samples_.push_back(DragSample{timestamp, position});
    // The 17th sample pushes out the oldest, so the speed estimate rests on recent movement only.
    if (samples_.size() > keptSamples) {
        samples_.erase(samples_.begin());
    }
    // The translation counts from the press, not from the previous event: pressed at x 10 and
    // moved to 13, then 15, it is 3, then 5, with 3 passed along as the previous one.
    const DragVector translation{position.x - dragStart_.x, position.y - dragStart_.y};
    const double stepped =
        dragStep(axis_, translation, lastDragPosition_, predictedRemainingTravel(samples_), lastValue_);
    lastDragPosition_ = translation;
    setValue(stepped, true);
}

void SteppableNumericInput::endDrag() {
    lastValue_ = value_;
    lastDragPosition_ = {};
    samples_.clear();
}

void SteppableNumericInput::setValue(double value, bool reportUnchanged) {
    const bool changed = value != value_;
    value_ = value;
    lastValue_ = value;
    field_->refresh();
    // The callback runs last, so one that reads value() already gets the new number. An empty
    // callback is skipped.
    if ((changed || reportUnchanged) && onChange_) {
        onChange_(value);
    }
}

}  // namespace tessaloom
