#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QWidget>

#include "Modules/Captions/UI/CaptionsRouting.h"
#include "Unaflow/flows/Router.h"

class QLabel;

namespace tessaloom {

class CaptionsAlertOverlay;
class StackNavigationViewBase;
class TrailingNavigationBar;

// The frame of the captions tool: the header (title, back to the application when there is a way
// back, the settings menu with "clear cache"), the select-file screen below it and, while a file is
// chosen, the generate screen pushed over it; the version in the bottom trailing corner; and the
// confirmation before the support folder is cleared.
class CaptionsComponent final : public QWidget {
public:
    struct Props {
        std::string versionName;
        bool isFileSelected = false;
        bool isUserLoggedIn = false;
        bool isBackEnabled = false;
        std::function<void()> onBackAction;
        std::optional<std::function<void()>> backToAppAction;
        unaflow::Router<CaptionsRouting> router;
        // The confirmation's delete: clears the support folder; true when every entry went.
        std::function<bool()> clearCache;

        friend bool operator==(const Props& a, const Props& b) {
            return a.versionName == b.versionName && a.isFileSelected == b.isFileSelected &&
                   a.isUserLoggedIn == b.isUserLoggedIn && a.isBackEnabled == b.isBackEnabled &&
                   a.backToAppAction.has_value() == b.backToAppAction.has_value();
        }
    };

    CaptionsComponent();
    ~CaptionsComponent() override;

    void setProps(const Props& props);

    const std::optional<CaptionsRoute>& presentRoute() const { return presentRoute_; }
    StackNavigationViewBase* navigation() const { return stack_; }
    // The clear-cache confirmation; none until it is first presented.
    CaptionsAlertOverlay* clearCacheConfirmation() const { return clearCache_; }
    TrailingNavigationBar* trailingNavigationBar() const { return trailingBar_; }
    void setCleanCacheAlertPresented(bool presented);
    bool isCleanCacheAlertPresented() const { return cleanCacheAlertPresented_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeRootView();
    QWidget* makeHeader(QWidget* parent);
    void deleteSupportFolder();
    void placeVersionLabel();

    std::optional<Props> props_;
    std::optional<CaptionsRoute> presentRoute_;
    bool cleanCacheAlertPresented_ = false;
    TrailingNavigationBar* trailingBar_;
    StackNavigationViewBase* stack_ = nullptr;
    QLabel* version_;
    CaptionsAlertOverlay* clearCache_ = nullptr;  // made the first time it is presented
};

}  // namespace tessaloom
