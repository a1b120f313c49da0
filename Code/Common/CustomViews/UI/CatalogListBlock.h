#pragma once

#include <QLabel>
#include <QWidget>

namespace basekit {
class AnimatedRedactedModifier;
}

namespace tessaloom {

// One titled list of a catalog page: a header row (its title, bottom-aligned, then a flexible space,
// then an optional trailing control such as a sort menu) above the list's grid, 24 points apart.
// While the list shows placeholders the grid is covered by the loading shimmer and takes no clicks;
// `inertBlock` widens that to the whole block, trailing control included.
class CatalogListBlock : public QWidget {
public:
    static constexpr int spacing = 24;

    // Takes `grid` and `trailing` (may be null) as children.
    CatalogListBlock(const QString& title, const QFont& titleFont, QWidget* grid, QWidget* trailing = nullptr,
                     QWidget* parent = nullptr);

    void setTitle(const QString& title) { title_->setText(title); }
    QLabel* title() const { return title_; }
    QWidget* grid() const { return grid_; }

    // Placeholders shown or not; with `inertBlock` the whole block ignores the pointer while they are.
    void setPlaceholder(bool placeholder, bool inertBlock);
    bool isPlaceholder() const { return placeholder_; }
    basekit::AnimatedRedactedModifier* shimmer() const { return shimmer_; }

private:
    QLabel* title_;
    QWidget* grid_;
    basekit::AnimatedRedactedModifier* shimmer_;
    bool placeholder_ = false;
};

}  // namespace tessaloom
