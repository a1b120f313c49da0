#pragma once

#include <optional>

#include <QUrl>
#include <QWidget>

#include "Code/Common/Models/Category.h"

class QLabel;

namespace tessaloom {

class WebImage;

// The card of a category: its picture (66 × 66, rounded, over "placeholder") and its name on one line,
// on the band of the category's plugin type; 80 high, radius 16. It only draws; the grid takes its clicks
// and, since the card is a stop of Tab, its Return, Enter and Space.
class CategoryRow : public QWidget {
public:
    static constexpr int cardHeight = 80;
    static constexpr int pictureSide = 66;

    explicit CategoryRow(QWidget* parent = nullptr);

    // Shows `category`, its picture asked for at `size`.
    void setCategory(const Category& category, QSizeF size = QSizeF(pictureSide, pictureSide));
    const Category& category() const { return category_; }
    const std::optional<QUrl>& imageURL() const { return imageURL_; }
    QString shownName() const;

    QSize sizeHint() const override { return {300, cardHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layoutContent();

    Category category_;
    std::optional<QUrl> imageURL_;
    WebImage* picture_;
    QLabel* name_;
};

}  // namespace tessaloom
