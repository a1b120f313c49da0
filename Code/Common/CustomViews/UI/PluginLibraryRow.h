#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QSize>
#include <QUrl>
#include <QWidget>

#include "Code/Common/CustomViews/Row/PluginActions.h"
#include "Code/Common/CustomViews/UI/VideoPreviewCard.h"
#include "Code/Common/Models/Plugin.h"

class QLabel;

namespace tessaloom {

class InstallButton;
class StyledButton;

// One plugin of the user's library as a card: the preview (its video in a pop-over), the name on one
// line, the short description on two, a "Category:" line of type buttons, then the install button (the
// captions tool's card: "Open Final Cut Pro") and, at the far end, the delete button. The card decides
// nothing: every click reaches `action` as one PluginActions value. A click on a button sends only
// that button's action; a click anywhere else on the card sends openDetails. Leaving the card with the
// pointer closes the video pop-over. The user is signed in by construction: the library shows no card
// otherwise.
class PluginLibraryRow : public VideoPreviewCard {
public:
    struct Props {
        Plugin plugin;
        bool isInstalled = false;
        std::optional<double> installProgress;
        int downloadFailures = 0;  // the install button stops waiting when it grows
        std::function<void(const PluginActions&)> action;
        // The size the picture is asked for, and the preview's height.
        QSize size{172, 172};
        bool usePopoverVideo = true;
    };

    explicit PluginLibraryRow(QWidget* parent = nullptr);
    ~PluginLibraryRow() override;

    // A card given another plugin starts afresh: not hovered, no pop-over.
    void setProps(const Props& props);
    const Props& props() const { return props_; }

    // The preview's size at the card's width now.
    QSize previewSize() const;
    // The address the picture is asked at; none without an image or when it cannot be built.
    const std::optional<QUrl>& imageURL() const { return imageURL_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void cardClicked() override;

private:
    void send(const PluginActions& action) const;
    void rebuildTypeButtons();
    void layoutContent();

    Props props_;
    bool hasProps_ = false;
    std::optional<QUrl> imageURL_;
    QLabel* name_;
    QLabel* description_;
    QLabel* categoryLabel_;
    std::vector<StyledButton*> typeButtons_;
    InstallButton* install_;
    StyledButton* openFCP_;
    StyledButton* delete_;
};

}  // namespace tessaloom
