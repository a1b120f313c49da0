#include "Tessaloom/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "Modules/Root/UI/CheckForUpdatesAction.h"
#include "Platform/BundleInfo.h"

namespace tessaloom {

MainWindow::MainWindow(std::shared_ptr<UpdaterViewModel> updaterViewModel, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    about_ = help->addAction(QStringLiteral("About Tessaloom"));
    about_->setObjectName(QStringLiteral("aboutTessaloom"));
    about_->setMenuRole(QAction::AboutRole);
    connect(about_, &QAction::triggered, this, &MainWindow::showAbout);
    checkForUpdates_ = new CheckForUpdatesAction(std::move(updaterViewModel), help);
    help->addAction(checkForUpdates_);
}

void MainWindow::showAbout() {
    const auto& bundle = platform::BundleInfo::main();
    QMessageBox::about(this, QStringLiteral("About Tessaloom"),
                       QStringLiteral("Tessaloom %1 (%2)")
                           .arg(QString::fromStdString(bundle.shortVersion()), QString::fromStdString(bundle.buildVersion())));
}

}  // namespace tessaloom
