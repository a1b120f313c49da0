#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "Code/Common/Models/PluginPreview.h"
#include "Code/Common/UI/RemoteImageLoader.h"
#include "Modules/PreviewDetails/UI/PreviewDetailsRoutingViews.h"
#include "Unaflow/flows/Router.h"

class QVBoxLayout;

namespace tessaloom {

class CloseButton;
class PreviewPicture;

// One media item on its own: the close button at the top-leading corner and below it the item's
// picture at its full-size address, at its own size in a frame at most 700 high with rounded corners
// (PreviewPicture). The close button and Esc run dismissAction, and that is all the screen does. No
// preview (an identifier without a stored entry) shows the close button alone; so does a preview
// without a picture or whose address cannot be built.
class PreviewDetailsComponent final : public QWidget {
public:
    struct Props {
        std::optional<PluginPreview> preview;
        std::function<void()> dismissAction;
        unaflow::Router<PreviewDetailsRoutingViews> router;

        friend bool operator==(const Props& a, const Props& b) { return a.preview == b.preview; }
    };

    explicit PreviewDetailsComponent(RemoteImageLoader& loader = RemoteImageLoader::shared());

    void setProps(const Props& props);

    CloseButton* closeButton() const { return close_; }
    // The picture's frame; null while no picture is shown.
    PreviewPicture* picture() const { return picture_; }

    // The address the picture is loaded from: the unscaled delivery address, or none.
    static std::optional<QUrl> pictureAddress(const PluginPreview& preview);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void dismiss();

    RemoteImageLoader& loader_;
    std::optional<Props> props_;
    CloseButton* close_;
    QVBoxLayout* pictureRow_;
    PreviewPicture* picture_ = nullptr;
    std::optional<QUrl> shownAddress_;
};

}  // namespace tessaloom
