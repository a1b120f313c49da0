#pragma once

#include <memory>

#include <QWidget>

#include "Loomcut/RootApp.h"

namespace tessaloom::loomcut {

// Loomcut's first screen as it shows at start-up, while the root view is not built yet: the root
// container drawn over a store of its own. That store holds the initial state in memory and has no
// middlewares: it reads no keychain, loads, stores and sends nothing, and the user's input is held
// back (PreviewInputBlock). The captions root looks the same for every user, so nothing of the
// stored state is needed to draw it. The program replaces it with the root view after its first
// frame; the process's preparation (fonts, appearance, the titles editor's settings) done here is
// not done again.
class StartupPreview final : public QWidget {
public:
    explicit StartupPreview(const RootApp::Services& services, QWidget* parent = nullptr);
    ~StartupPreview() override;
    StartupPreview(const StartupPreview&) = delete;
    StartupPreview& operator=(const StartupPreview&) = delete;

private:
    std::shared_ptr<RootApp::Store> store_;
    RootContainer* container_ = nullptr;
};

}  // namespace tessaloom::loomcut
