#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "Code/Common/CustomViews/InstallButtonState.h"

namespace tessaloom {

class StyledButton;

// The install / uninstall button of a plugin card and page. A plain view: the owner passes what the
// store knows (installed, download progress, signed in, how many downloads of this plugin failed)
// and the toggle to run. While a download runs the face is a disabled bar that takes no clicks.
class InstallButton : public QWidget {
public:
    struct Inputs {
        bool isInstalled = false;
        std::optional<double> progress;  // present from the moment the download starts
        bool isSignedIn = false;
        int failureCount = 0;  // grows by one on every failed download of this plugin
    };

    explicit InstallButton(const Inputs& inputs, std::function<void()> toggle, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    const Inputs& inputs() const { return inputs_; }

    // The face now shown (for tests and owners that lay out around it).
    InstallButtonState state() const;
    bool isLocked() const { return lock_.isLocked(); }

    StyledButton* button() const { return button_; }
    QWidget* bar() const { return bar_; }

    QSize sizeHint() const override;

private:
    void tapped();
    void refresh();

    Inputs inputs_;
    std::function<void()> toggle_;
    InstallButtonLock lock_;
    StyledButton* button_;
    QWidget* bar_;
};

}  // namespace tessaloom
