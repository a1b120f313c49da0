#pragma once

#include <memory>

#include <QMainWindow>

#include "Modules/Root/UpdaterViewModel.h"

class QAction;

namespace tessaloom {

class CheckForUpdatesAction;

// The application's one window: no title of its own (the desktop shows the application's name), the
// root screen as its content, and a Help menu holding the application-information item followed by
// "Check for Updates…".
class MainWindow final : public QMainWindow {
public:
    explicit MainWindow(std::shared_ptr<UpdaterViewModel> updaterViewModel, QWidget* parent = nullptr);

    QAction* aboutAction() const { return about_; }
    CheckForUpdatesAction* checkForUpdatesAction() const { return checkForUpdates_; }

private:
    void showAbout();

    QAction* about_ = nullptr;
    CheckForUpdatesAction* checkForUpdates_ = nullptr;
};

}  // namespace tessaloom
