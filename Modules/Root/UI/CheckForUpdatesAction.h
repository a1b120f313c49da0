#pragma once

#include <memory>

#include <QAction>

#include "Modules/Root/UpdaterViewModel.h"

namespace tessaloom {

// The "Check for Updates…" menu command over the application's UpdaterViewModel: enabled only while
// the updater accepts a check, and each choice starts exactly one check. The model may report from
// any thread; the action follows it on its own (the GUI) thread.
class CheckForUpdatesAction final : public QAction {
public:
    CheckForUpdatesAction(std::shared_ptr<UpdaterViewModel> model, QObject* parent = nullptr);

    UpdaterViewModel& updaterViewModel() const { return *model_; }

private:
    std::shared_ptr<UpdaterViewModel> model_;
};

}  // namespace tessaloom
