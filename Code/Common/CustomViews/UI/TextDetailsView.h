#pragma once

#include <functional>

#include <QWidget>

class QLabel;
class QScrollArea;

namespace tessaloom {

class CloseButton;

// A long text in full, in a sheet of its own: the close button at the top-leading corner and below
// it the text exactly as given (plain text: no Markdown, no markup, line breaks kept), wrapped to the
// width. At least 600 wide and at most 800 high, on "tlBackground". A text taller than the sheet
// scrolls under the fixed header, so no part of it is ever out of reach. The text is laid out only
// once the view has been shown.
class TextDetailsView : public QWidget {
public:
    static constexpr int minimumSheetWidth = 600;
    static constexpr int maximumSheetHeight = 800;

    TextDetailsView(const QString& text, std::function<void()> dismiss, QWidget* parent = nullptr);

    CloseButton* closeButton() const { return close_; }
    QLabel* textLabel() const { return text_; }
    QScrollArea* textScroller() const { return scroller_; }
    bool isAppeared() const { return appeared_; }

    // As wide as the sheet's minimum and as high as the header and the whole text, up to the maximum.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CloseButton* close_;
    QLabel* text_;
    QScrollArea* scroller_;
    bool appeared_ = false;
};

}  // namespace tessaloom
