#pragma once

#include <functional>

#include "Code/Common/UI/StyledButton.h"

namespace tessaloom {

// The labelled "close" button of the application's sheets: the cross icon (with one point of space
// above it) and the text of "common_close", 8 points apart, in the kit's plain button style, like the
// back button: the label in tlSecondary, tetriary under the pointer, tlSecondary at 0.7 while
// pressed, no padding, frame or background. A click runs `action`.
class CloseButton : public StyledButton {
public:
    explicit CloseButton(std::function<void()> action, QWidget* parent = nullptr);
};

}  // namespace tessaloom
