#pragma once

#include <memory>

#include <QIcon>
#include <QMainWindow>
#include <QSize>

#include "Modules/Root/UpdaterViewModel.h"

class QAction;

namespace tessaloom {

class CheckForUpdatesAction;

// The application's one window: no title of its own (the desktop shows the application's name), the
// application's icon, the root screen as its content, a File menu (Close Window, Quit) and a Help
// menu holding the application-information item followed by "Check for Updates…".
class MainWindow final : public QMainWindow {
public:
    explicit MainWindow(std::shared_ptr<UpdaterViewModel> updaterViewModel, QWidget* parent = nullptr);

    // The application's own icon for windows: the asset catalog's SVG drawn at the window icon's
    // sizes when the program is built.
    static QIcon applicationIcon();
    // The same icon from the SVG itself, for a picture drawn at any size (the About box).
    static QIcon scalableApplicationIcon();

    // The size the window opens at: `preferred`, but never larger than the screen's available area,
    // and at least `minimum` wherever the available area holds it.
    static QSize startSize(QSize preferred, QSize minimum, QSize available);
    // startSize() for this window's content on the screen it is on (the primary one before it shows).
    void resizeToFitScreen(QSize preferred);

    // Shows the window, restores it when minimised, raises it above the others and gives it the
    // keyboard: what a link or a second launch does to a running application.
    void bringToFront();

    QAction* closeWindowAction() const { return closeWindow_; }
    QAction* quitAction() const { return quit_; }
    QAction* aboutAction() const { return about_; }
    CheckForUpdatesAction* checkForUpdatesAction() const { return checkForUpdates_; }

private:
    void showAbout();

    QAction* closeWindow_ = nullptr;
    QAction* quit_ = nullptr;
    QAction* about_ = nullptr;
    CheckForUpdatesAction* checkForUpdates_ = nullptr;
};

}  // namespace tessaloom
