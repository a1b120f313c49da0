#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "Code/Common/CustomViews/Row/PluginActions.h"
#include "Code/Common/CustomViews/Row/PluginRowMetrics.h"
#include "Code/Common/CustomViews/Row/PluginRowRouting.h"
#include "Code/Common/CustomViews/UI/VideoPreviewCard.h"
#include "Code/Common/Models/Plugin.h"

class QLabel;

namespace tessaloom {

class InstallButton;
class StyledButton;
class VideoPreviewImageView;

// What a plugin card is drawn from; the same for the medium and the large card.
struct PluginRowProps {
    Plugin plugin;
    std::function<void(const PluginActions&)> action;
    bool isInstalled = false;
    std::optional<double> installProgress;
    bool isUserLoggedIn = false;
    int downloadFailures = 0;
    // The captions tool's entry: a button that opens Final Cut Pro instead of the install control.
    bool isCaptionsEntry = false;
    // Makes the screen of a route; the card shows it in a sheet.
    std::function<QWidget*(PluginRowRouting::Route, QWidget* parent)> router;
    bool usePopoverVideo = true;

    // The closures take no part: a container makes new ones at every mapping for the same plugin.
    friend bool operator==(const PluginRowProps& a, const PluginRowProps& b) {
        return a.plugin == b.plugin && a.isInstalled == b.isInstalled && a.installProgress == b.installProgress &&
               a.isUserLoggedIn == b.isUserLoggedIn && a.downloadFailures == b.downloadFailures &&
               a.isCaptionsEntry == b.isCaptionsEntry && a.usePopoverVideo == b.usePopoverVideo;
    }
};

// A plugin card: the preview on a rounded gradient, then the name (one line), the short description,
// a "Category:" row of type chips and one control: the install button, or "Open Final Cut Pro" on the
// captions entry. A click anywhere else opens the plugin; a signed-out install tap opens the sign-in
// sheet and reports nothing; leaving the card closes the video pop-over. The two card sizes differ
// only in their metrics.
//
// The preview is the plugin's picture with its video: with a video, a play badge shows while the
// pointer is over the card and a click on the picture opens or closes the video pop-over instead of
// the plugin; without one it is the picture alone (the placeholder until it loads) and a click on it
// opens the plugin like anywhere else.
class PluginRowView : public VideoPreviewCard {
public:
    using Props = PluginRowProps;

    explicit PluginRowView(const PluginRowMetrics& metrics, QWidget* parent = nullptr);
    ~PluginRowView() override;

    void setProps(const Props& props);
    const Props& props() const { return props_; }

    const PluginRowMetrics& metrics() const { return metrics_; }
    QSize previewSize() const;
    // The address the picture is asked at; none without an image or when it cannot be built.
    const std::optional<QUrl>& imageURL() const { return imageURL_; }

    bool isSignInPresented() const { return !sheet_.isNull(); }
    QDialog* signInSheet() const { return sheet_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void cardClicked() override;

private:
    void placePreview(QSize size);
    void send(const PluginActions& action) const;
    void toggleInstall();
    void presentSignIn();
    void rebuildChips();
    void layoutContent();

    const PluginRowMetrics& metrics_;
    Props props_;
    std::optional<QUrl> imageURL_;
    QLabel* name_;
    QLabel* description_;
    QLabel* categoryLabel_;
    std::vector<StyledButton*> chips_;
    InstallButton* install_;
    StyledButton* openFCP_;
    QPointer<QDialog> sheet_;
};

}  // namespace tessaloom
