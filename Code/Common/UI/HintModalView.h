#pragma once

#include <functional>

#include <QWidget>

#include "Code/Common/UIKit/HintInfo.h"

namespace tessaloom {

// The standard hint sheet's content: the title (title3, white), the description (Markdown at 16,
// centred, at the hint's width), the footnote (Markdown at 12, leading, at the hint's width) and the
// picture (the full width, aspect kept), each only when present, on tlBackground, with a close cross
// in the top trailing corner that calls `dismiss`.
//
// Parts, by objectName: "hintTitle", "hintDescription", "hintFootnote", "hintImage", "hintCloseButton".
class HintModalView : public QWidget {
public:
    HintModalView(HintInfo info, std::function<void()> dismiss, QWidget* parent = nullptr);

    const HintInfo& info() const { return info_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    HintInfo info_;
    std::function<void()> dismiss_;
    QWidget* close_ = nullptr;
};

// The close cross of the sheets: iconCross in its own colours with 12 pixels of padding, in the
// kit's plain style; used by HintModalView and the custom-content sheet of HintView.
QWidget* makeSheetCloseButton(std::function<void()> action, QWidget* parent);

}  // namespace tessaloom
