#pragma once

#include <functional>
#include <vector>

#include <QLabel>
#include <QWidget>

#include "Code/Common/Models/Axis.h"
#include "Code/Common/UIKit/DragStep.h"

namespace tessaloom {

class PixelsTextField;

// A number the user drags or types: the axis label ("X", "Y", "Z"; none for all axes) with a 25 by 20
// point handle over it, and a pixels field beside it (spacing 4). Dragging the handle steps the number
// (see dragStep; the remaining travel is estimated from the pointer's recent speed), up for "Y" and to
// the right otherwise; the handle shows a resize cursor for x and y and a closed hand for z. Every
// drag step reaches `onChange` once, as does every typed change. The input owns its number: a caller changes it by
// making a new input. Object names (tests find the parts by them): "axisLabel", "axisHandle", "pixelsTextField".
class SteppableNumericInput : public QWidget {
public:
    SteppableNumericInput(Axis axis, std::function<void(double)> onChange, QWidget* parent = nullptr);
    SteppableNumericInput(double value, Axis axis, std::function<void(double)> onChange, QWidget* parent = nullptr);

    double value() const { return value_; }
    Axis axis() const { return axis_; }

    // The drag steps, as the handle's pointer events call them (positions in the handle's coordinates,
    // timestamps of the event clock).
    void beginDrag(DragVector position, std::uint64_t timestamp);
    void dragTo(DragVector position, std::uint64_t timestamp);
    void endDrag();

private:
    // A drag step reports its number even when it did not change; a typed number only when it did.
    void setValue(double value, bool reportUnchanged = false);

    Axis axis_;
    std::function<void(double)> onChange_;
    double value_ = 0;
    double lastValue_ = 0;
    DragVector lastDragPosition_;
    DragVector dragStart_;
    std::vector<DragSample> samples_;
    PixelsTextField* field_ = nullptr;
};

}  // namespace tessaloom
