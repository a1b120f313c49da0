#pragma once

#include <functional>

#include <QAbstractButton>

namespace tessaloom {

// The labelled "close" button of the application's sheets: the cross icon (one point lower than the
// text) and the text of "common_close", 8 points apart, in the plain look (white, no background). A
// click runs `action`.
class CloseButton : public QAbstractButton {
public:
    explicit CloseButton(std::function<void()> action, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

}  // namespace tessaloom
