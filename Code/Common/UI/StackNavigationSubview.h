#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

namespace tessaloom {

class StyledButton;
class TrailingNavigationBar;

// One pushed page: its content over a top bar that holds, 24 pixels below the top, the back button
// (iconArrowBack and "common_back", 50 pixels from the leading edge, when back is enabled) and, at
// the trailing end, the items of the TrailingNavigationBar while it is visible, shifted by its
// offset. The bar shows no title, and it takes clicks only on its buttons and items, so the page
// beneath it stays usable everywhere else.
//
// Parts, by objectName: "stackBackButton", "stackTrailingItems" (the items' widget), "stackPageContent".
class StackNavigationSubview : public QWidget {
public:
    StackNavigationSubview(bool isBackEnabled, TrailingNavigationBar* bar, std::function<void()> backAction, QWidget* parent = nullptr);

    // Replaces the page's content (the old content is deleted).
    ~StackNavigationSubview() override;

    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    QWidget* trailingItems() const { return trailing_; }
    StyledButton* backButton() const { return back_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildTrailing();
    void layoutBar();

    QPointer<TrailingNavigationBar> bar_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QWidget* barWidget_ = nullptr;
    StyledButton* back_ = nullptr;
    QWidget* trailing_ = nullptr;
    QWidget* content_ = nullptr;
};

}  // namespace tessaloom
