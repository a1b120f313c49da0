#pragma once

#include <functional>

#include <QWidget>

#include "Code/Common/Models/PluginPreviewSection.h"

class QLabel;

namespace tessaloom {

class MediaItemsGrid;
class RemoteImageLoader;
class StyledButton;

// One media section of the plugin page: its name, a "show more" button only when the section holds
// more items on the server than it carries, and a grid of the items it carries. The grid does not
// scroll (the page does) and never asks for more items.
class MediaSectionView : public QWidget {
public:
    static constexpr int spacing = 19;

    MediaSectionView(const PluginPreviewSection& section, std::function<void(const PluginPreview&)> itemAction,
                     std::function<void()> showMoreAction, QWidget* parent = nullptr);
    MediaSectionView(const PluginPreviewSection& section, std::function<void(const PluginPreview&)> itemAction,
                     std::function<void()> showMoreAction, QWidget* parent, RemoteImageLoader& loader);

    QLabel* nameLabel() const { return name_; }
    // Null when the section carries all its items.
    StyledButton* showMoreButton() const { return showMore_; }
    MediaItemsGrid* grid() const { return grid_; }

private:
    QLabel* name_ = nullptr;
    StyledButton* showMore_ = nullptr;
    MediaItemsGrid* grid_ = nullptr;
};

}  // namespace tessaloom
