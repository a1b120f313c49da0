#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "Code/Common/Models/PluginPreview.h"
#include "Code/Common/UI/RemoteImageLoader.h"
#include "Modules/MediaGallery/UI/MediaGalleryRoutingViews.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QLabel;

namespace unaflow {
class AlertPresenter;
}  // namespace unaflow

namespace tessaloom {

class CloseButton;
class MediaItemsGrid;

// A media section's gallery: the close button, the section's name as a large title, and a scrolling
// grid of its previews in columns 200 to 300 wide, 18 apart. The grid's end coming into view runs
// loadMoreAction; a click on a preview opens the route's view for it in a window-modal sheet over the
// gallery (closing the sheet runs nothing). The gallery's alert shows the bound status and writes the
// dismissal back. At least 1000 by 700. There is no placeholder: while the first page loads the title
// shows above an empty grid.
class MediaGalleryComponent final : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;

    struct Props {
        std::string name;
        std::vector<PluginPreview> items;
        std::function<void()> loadMoreAction;
        std::function<void()> dismissAction;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus::dismissed());
        unaflow::Router<MediaGalleryRoutingViews> router;
        // Where the alert's dismissal is written from (the store's main executor).
        std::shared_ptr<unaflow::Executor> main;

        // What the alert binding read when the props were made: props are new when it differs.
        AlertStatus alertStatusValue;

        friend bool operator==(const Props& a, const Props& b) {
            return a.name == b.name && a.items == b.items && a.alertStatusValue == b.alertStatusValue;
        }
    };

    static constexpr int minimumGalleryWidth = 1000;
    static constexpr int minimumGalleryHeight = 700;
    static constexpr int titleSize = 38;

    explicit MediaGalleryComponent(RemoteImageLoader& loader = RemoteImageLoader::shared());
    ~MediaGalleryComponent() override;

    void setProps(const Props& props);

    CloseButton* closeButton() const { return close_; }
    QLabel* title() const { return title_; }
    // The section's name as given, before it is cut to the width.
    const QString& fullTitle() const { return fullTitle_; }
    MediaItemsGrid* grid() const { return grid_; }
    unaflow::AlertPresenter* alertPresenter() const { return alert_.get(); }
    // The open preview sheet, or null.
    QDialog* previewSheet() const { return sheet_; }
    const std::optional<PluginPreview>& previewDetails() const { return previewDetails_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refreshTitle();
    void openPreview(const PluginPreview& item);

    std::optional<Props> props_;
    CloseButton* close_;
    QLabel* title_;
    QString fullTitle_;
    MediaItemsGrid* grid_;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
    std::optional<PluginPreview> previewDetails_;
    QPointer<QDialog> sheet_;
};

}  // namespace tessaloom
