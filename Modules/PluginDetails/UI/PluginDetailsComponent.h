#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "Code/Common/CustomViews/UI/SectionView.h"
#include "Code/Common/Models/Plugin.h"
#include "Code/Common/Models/PluginPreview.h"
#include "Code/Common/Models/PluginPreviewSection.h"
#include "Modules/PluginDetails/PluginDetailsLayout.h"
#include "Modules/PluginDetails/UI/PluginDetailsRoutingViews.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

#include "Code/Common/UI/StackNavigationView.h"

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace platform {
class Workspace;
}

namespace AccessibilityIds {
enum class PluginDetails;
}

namespace unaflow {
class AlertPresenter;
}

namespace tessaloom {

struct AppState;
class InstallButton;
class PluginDetailsTextView;
class StyledButton;

// One plugin's page: the header (picture, name, short description, install area), the description
// with its video, "show more", compatibility and the two link buttons, the media sections, the
// tutorial and the recommended plugins, in one scrolling column inside the page's own navigation.
// It knows only its props; links open through the props' workspace, which opens nothing but http
// and https addresses. Without a plugin (not stored) the page is empty but for its navigation.
//
// The page starts compact (install area under the header, link buttons in a row under the
// description) and follows the description block's width across 1200. Sheets (sign-in, a section's
// gallery, a preview, the whole description) are window-modal dialogs over the page.
class PluginDetailsComponent final : public QWidget {
public:
    using NamespaceId = PluginDetailsNamespaceId;
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;
    using Route = PluginDetailsRouting::Route;

    struct Props {
        std::optional<Plugin> plugin;
        std::vector<PluginPreviewSection::Id> sections;
        std::function<std::optional<PluginPreviewSection>(const PluginPreviewSection::Id&)> sectionById;
        // The sections as looked up at mapping time: new contents of a known section redraw the page.
        std::vector<PluginPreviewSection> sectionValues;
        std::function<void()> loadMoreSections;
        std::vector<Plugin> recommendations;
        bool isInstalled = false;
        std::function<void()> toggleInstall;
        std::function<std::optional<double>(const Plugin::Id&)> installingProgress;
        std::optional<double> installProgress;  // installingProgress(plugin) at mapping time
        int downloadFailures = 0;  // the install button stops waiting when it grows
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus());
        AlertStatus alert;
        std::shared_ptr<unaflow::Executor> main;
        bool isUserLoggedIn = false;
        // Filled for the record; the link buttons open their addresses and never call these.
        std::function<void()> userGuideButton;
        std::function<void()> contactSupportButton;
        std::function<void()> openCaptions;
        // The page's body is built again after a page pushed over it went back.
        std::function<void()> pageReturned;
        unaflow::Router<PluginDetailsRoutingViews> router;
        // Makes the recommended section: its cards follow the store themselves, which only the
        // container holds. None: no recommendations are shown.
        std::function<QWidget*(const Section&, SectionView::Actions, const QFont&)> makeSection;
        std::shared_ptr<platform::Workspace> workspace;
        std::string contactFormURL;

        friend bool operator==(const Props& a, const Props& b) {
            return a.plugin == b.plugin && a.sections == b.sections && a.sectionValues == b.sectionValues &&
                   a.recommendations == b.recommendations && a.isInstalled == b.isInstalled &&
                   a.installProgress == b.installProgress && a.downloadFailures == b.downloadFailures && a.alert == b.alert && a.isUserLoggedIn == b.isUserLoggedIn &&
                   a.workspace == b.workspace && a.contactFormURL == b.contactFormURL;
        }
    };

    PluginDetailsComponent();
    ~PluginDetailsComponent() override;

    void setProps(const Props& props);
    const Props& props() const { return props_; }

    // The compact switch: the report of the description block's width (the first one when it is
    // first shown). Called by the block's size reader.
    void applyCompactReport(double width, bool firstReport);
    bool isCompact() const { return isCompact_; }
    double pageWidth() const { return pageWidth_; }

    // The page's navigation and what it shows now.
    const std::optional<Route>& presentRoute() const { return presentRoute_; }
    QWidget* pageView() const { return page_; }
    QDialog* sheet() const { return sheet_; }
    // The whole description's sheet, when open.
    QDialog* textSheet() const { return textSheet_; }
    bool isShowMoreShown() const;

private:
    void buildNavigation();
    QWidget* buildPage();
    void rebuildPage();
    void rebuildMedia();
    void rebuildRecommended();
    void refreshInstallArea();
    void placeMovingParts();
    void applyPageWidth(double width);
    void checkLastSectionAppeared();
    void openLink(const std::string& url);
    void presentSheet(const Route& route, AccessibilityIds::PluginDetails id);
    void presentText(const QString& text);

    Props props_;
    bool hasProps_ = false;
    bool pageBuilt_ = false;
    bool isCompact_ = true;
    double pageWidth_ = 0;
    std::optional<Route> presentRoute_;

    QVBoxLayout* outer_ = nullptr;
    StackNavigationView<PluginDetailsRoutingViews>* navigation_ = nullptr;
    QPointer<QWidget> page_;
    QPointer<QScrollArea> scroll_;
    QPointer<QVBoxLayout> column_;
    // Blocks and the parts that move or resize with the page.
    QPointer<QWidget> header_, description_, media_, tutorial_, recommended_;
    QPointer<QHBoxLayout> headerTrailing_, compactRow_;
    QPointer<QWidget> installArea_;
    QPointer<InstallButton> installButton_;
    QPointer<QLabel> name_, compatibility_;
    QPointer<QHBoxLayout> descriptionRow_, tutorialRow_;
    QPointer<QVBoxLayout> descriptionColumnLayout_;
    QPointer<QWidget> descriptionVideo_, descriptionColumn_, tutorialColumn_, tutorialVideo_;
    QPointer<QWidget> buttonsColumn_, buttonsRow_;
    QPointer<StyledButton> userGuide_, contactSupport_;
    QPointer<PluginDetailsTextView> descriptionText_;
    std::vector<QPointer<QWidget>> sectionViews_;
    std::optional<PluginPreviewSection::Id> lastAppeared_;
    QPointer<QDialog> sheet_, textSheet_;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
};

}  // namespace tessaloom
