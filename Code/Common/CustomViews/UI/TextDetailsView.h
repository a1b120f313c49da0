#pragma once

#include <functional>

#include <QWidget>

class QLabel;

namespace tessaloom {

class CloseButton;

// A long text in full, in a sheet of its own: the close button at the top-leading corner and below
// it the text exactly as given (plain text: no Markdown, no markup, line breaks kept), wrapped to the
// width. At least 600 wide and at most 800 high, on "tlBackground". There is no scrolling: a text
// taller than the sheet is cut. The text is laid out only once the view has been shown.
class TextDetailsView : public QWidget {
public:
    static constexpr int minimumSheetWidth = 600;
    static constexpr int maximumSheetHeight = 800;

    TextDetailsView(const QString& text, std::function<void()> dismiss, QWidget* parent = nullptr);

    CloseButton* closeButton() const { return close_; }
    QLabel* textLabel() const { return text_; }
    bool isAppeared() const { return appeared_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CloseButton* close_;
    QLabel* text_;
    bool appeared_ = false;
};

}  // namespace tessaloom
