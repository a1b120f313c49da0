#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "Loomcut/RootApp.h"
#include "Platform/Analytics.h"
#include "Platform/CrashReporter.h"
#include "Platform/ExtensionHost.h"

class QVBoxLayout;

namespace tessaloom {

// The principal view of Loomcut, shown in its top-level window: the host's view lifecycle is the
// widget's. A show (not the window system's re-show) runs viewWillAppear, a hide viewWillDisappear
// and a resize viewDidLayout.
//
// viewWillAppear configures crash reporting once per process, starts analytics every time, and puts
// a new RootApp in place of the previous one (which is ended, with its store's work, first).
// viewWillDisappear saves the open captions session. viewDidLayout prints "Parent frame: " and the
// view's frame, "(x, y, width, height)", on standard output.
class TessaloomViewController final : public QWidget {
public:
    struct Services {
        std::shared_ptr<platform::CrashReporter> crashReporter;
        std::shared_ptr<platform::Analytics> analytics;
        // The host that runs the extension; none leaves hostInfoString() empty.
        std::optional<platform::ExtensionHost> host;
        loomcut::RootApp::Services rootApp;

        // Silent crash reporting and analytics, the standalone program standing in as its own host
        // (named and versioned by its bundle) and RootApp's production services.
        static Services production();
    };

    // The smallest size its screens are laid out for (every control whole, nothing drawn over
    // another): the window that holds the view cannot be made smaller.
    static constexpr int minimumWidth = 1000;
    static constexpr int minimumHeight = 640;

    explicit TessaloomViewController(Services services, QWidget* parent = nullptr);
    ~TessaloomViewController() override;

    // The interface file the view would come from: "TessaloomViewController".
    static std::string nibName();
    // The host's name, one space and its version; "" without a host.
    std::string hostInfoString() const;

    void viewWillAppear();
    void viewWillDisappear();
    void viewDidLayout();

    // The current root view; null before the first appearance.
    loomcut::RootApp* myView() const { return myView_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Services services_;
    QVBoxLayout* layout_;
    QPointer<loomcut::RootApp> myView_;
};

}  // namespace tessaloom
