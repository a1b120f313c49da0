#pragma once

#include <functional>

#include <QString>
#include <QWidget>

class QLabel;

namespace tessaloom {

// One row of the information list: the title (Source Sans Pro Bold 16, grey90; cut with "…" when it
// is wider than the row, the whole title in the tool tip) and the kit's right arrow 7 points from the
// trailing edge, over a 1-point grey20 line. A click anywhere on it, or Space or Return while it has
// the focus, runs the action.
class InformationRow final : public QWidget {
public:
    explicit InformationRow(const QString& title, std::function<void()> action = {}, QWidget* parent = nullptr);

    QString title() const { return title_; }
    QLabel* titleLabel() const { return label_; }
    void click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshTitle();

    QString title_;
    std::function<void()> action_;
    QLabel* label_;
};

}  // namespace tessaloom
