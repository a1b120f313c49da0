#pragma once

#include <functional>
#include <optional>

#include <QDialog>
#include <QPointer>

#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UIKit/HintInfo.h"


namespace tessaloom {

// The info button (iconInfo tinted tlSecondary, in the plain style) that opens a hint sheet: a
// window-modal, undecorated dialog centred over the button's window and kept inside it. The sheet shows HintModalView when `info` is set
// (whatever the content), else the custom content with 20 pixels of padding on tlBackground and a
// close cross, else nothing. Escape closes every sheet, also the empty one, which has no cross.
//
// Parts, by objectName: the sheet "hintSheet", its cross "hintSheetCloseButton" (custom content)
// or "hintCloseButton" (HintModalView).
class HintView : public StyledButton {
public:
    using Content = std::function<QWidget*()>;

    explicit HintView(Content content, QWidget* parent = nullptr);
    explicit HintView(HintInfo info, Content content = {}, QWidget* parent = nullptr);

    bool isPresented() const;
    // The open sheet; null while none is shown.
    QDialog* sheet() const { return sheet_; }
    void setPresented(bool presented);

private:
    void build();
    void present();

    std::optional<HintInfo> info_;
    Content content_;
    QPointer<QDialog> sheet_;
};

}  // namespace tessaloom
