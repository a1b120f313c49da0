#include "Tessaloom/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

#include <utility>

#include "Modules/Root/UI/CheckForUpdatesAction.h"
#include "Tessaloom/AboutDialog.h"

namespace tessaloom {

MainWindow::MainWindow(std::shared_ptr<UpdaterViewModel> updaterViewModel, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    const QIcon icon = applicationIcon();
    setWindowIcon(icon);
    // Dialogs and the desktop's task switcher show the same icon.
    if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(icon);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    closeWindow_ = file->addAction(QStringLiteral("Close Window"));
    closeWindow_->setObjectName(QStringLiteral("closeWindow"));
    closeWindow_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(closeWindow_, &QAction::triggered, this, &QWidget::close);
    file->addSeparator();
    quit_ = file->addAction(QStringLiteral("Quit"));
    quit_->setObjectName(QStringLiteral("quit"));
    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit_->setMenuRole(QAction::QuitRole);
    connect(quit_, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    about_ = help->addAction(QStringLiteral("About Tessaloom"));
    about_->setObjectName(QStringLiteral("aboutTessaloom"));
    about_->setMenuRole(QAction::AboutRole);
    connect(about_, &QAction::triggered, this, &MainWindow::showAbout);
    checkForUpdates_ = new CheckForUpdatesAction(std::move(updaterViewModel), help);
    help->addAction(checkForUpdates_);
}

QIcon MainWindow::applicationIcon() {
    // Renditions drawn at build time, as raw pixels: an SVG here would load the SVG icon engine, and an
    // image file the list of image format plugins, while the first window shows.
    QIcon icon;
    for (const int size : {TESSALOOM_WINDOW_ICON_SIZES}) {
        QFile file(QStringLiteral(":/tessaloom/icon/appIcon-%1.argb32").arg(size));
        if (!file.open(QIODevice::ReadOnly)) continue;
        // Read into an image that owns its pixels: a pixmap made from an image over borrowed bytes
        // may keep pointing at them, and the window reads them when it is created, long after.
        QImage rendition(size, size, QImage::Format_ARGB32_Premultiplied);
        const auto bytes = rendition.sizeInBytes();
        if (file.size() != bytes || file.read(reinterpret_cast<char*>(rendition.bits()), bytes) != bytes) continue;
        icon.addPixmap(QPixmap::fromImage(std::move(rendition)));
    }
    return icon;
}

QIcon MainWindow::scalableApplicationIcon() { return QIcon(QStringLiteral(":/tessaloom/assets/appIcon.svg")); }

QSize MainWindow::startSize(QSize preferred, QSize minimum, QSize available) {
    if (!available.isValid() || available.isEmpty()) return preferred.expandedTo(minimum);
    return preferred.expandedTo(minimum).boundedTo(available);
}

void MainWindow::resizeToFitScreen(QSize preferred) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize();
    const QSize minimum = minimumSizeHint().expandedTo(minimumSize());
    if (available.isValid() && !available.isEmpty() && !(minimum.width() <= available.width() && minimum.height() <= available.height())) {
        // A screen smaller than the content's minimum (a small display at a large scale): the
        // window still fits on it and the content is cut at the edge instead.
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
        setMinimumSize(minimum.boundedTo(available));
    }
    resize(startSize(preferred, minimum, available));
}

void MainWindow::bringToFront() {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void MainWindow::showAbout() {
    auto* dialog = new AboutDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

}  // namespace tessaloom
