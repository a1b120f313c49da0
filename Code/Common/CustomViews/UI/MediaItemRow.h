#pragma once

#include <optional>

#include <QSizeF>
#include <QUrl>
#include <QWidget>

#include "Code/Common/Models/PluginPreview.h"

class QLabel;

namespace tessaloom {

class RemoteImageLoader;
class WebImage;

// The thumbnail card of one media item: its picture over the "placeholder" image, rounded, and its
// name on one line below (cut with an ellipsis). The card takes the width it is given and is always
// 210 high; the picture is asked for at `imageSize` whatever that width is.
class MediaItemRow : public QWidget {
public:
    static constexpr int cardHeight = 210;
    static constexpr int imageHeight = 170;
    static constexpr int imageCornerRadius = 16;
    static constexpr int spacing = 12;
    static constexpr QSizeF defaultImageSize{240, 170};

    explicit MediaItemRow(QWidget* parent = nullptr);
    MediaItemRow(QWidget* parent, RemoteImageLoader& loader);

    // Shows another item (a recycled card in a grid gets a new one this way).
    void setItem(const PluginPreview& item, QSizeF imageSize = defaultImageSize);
    const std::optional<PluginPreview>& item() const { return item_; }

    // The picture's address: none without an image or when the address cannot be built.
    const std::optional<QUrl>& imageURL() const { return imageURL_; }
    WebImage* image() const { return image_; }
    // The name as drawn: the whole name when it fits the card's width, else cut with an ellipsis.
    QString shownName() const;
    QLabel* nameLabel() const { return name_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();

    std::optional<PluginPreview> item_;
    std::optional<QUrl> imageURL_;
    WebImage* image_ = nullptr;
    QLabel* name_ = nullptr;
    QString fullName_;
};

}  // namespace tessaloom
