// The loomcut executable: the captions tool in a window of its own, standing in for its host.
#include <chrono>
#include <memory>
#include <thread>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "Code/Common/UI/AssetCatalog.h"
#include "Loomcut/LoomcutBundle.h"
#include "Loomcut/StartupPreview.h"
#include "Loomcut/TessaloomViewController.h"
#include "Platform/BundleInfo.h"
#include "Platform/GlobalThreadPool.h"
#include "Platform/Storage/KeychainStorage.h"
#include "Tessaloom/FirstFrame.h"
#include "Tessaloom/FontConfigurationWarmUp.h"
#include "Tessaloom/MainWindow.h"
#include "Tessaloom/QuitOnSignal.h"
#include "UnaflowCore/runtime/TaskPool.h"

int main(int argc, char** argv) {
    // The font configuration is read while the QApplication is built, rather than on this thread when
    // the root view adds the kit's faces.
    tessaloom::FontConfigurationWarmUp fontConfiguration;
    // The pictures' library (and Qt's SVG module with it) loads meanwhile too, rather than on this
    // thread when the first screen asks for its first icon.
    const std::jthread pictureLibrary([] { tessaloom::AssetCatalog::openPictureLibrary(); });
    // Loomcut's own identifier names its folders and defaults; of the keychain it keeps only the user
    // it shares with Tessaloom. Both before anything reads them.
    platform::BundleInfo::setMain(tessaloom::loomcut::bundle());
    platform::KeychainStorage::setSharedKeeping(platform::KeychainStorage::Keeping::userOnly);
    QApplication application(argc, argv);
    platform::nameGlobalThreadPool();
    QApplication::setApplicationName(QStringLiteral("Loomcut"));
    QApplication::setDesktopFileName(QString::fromStdString(platform::BundleInfo::main().bundleIdentifier()));
    // Before the first font is used; and never later than the application, whose font database
    // releases fontconfig's configuration when it goes.
    fontConfiguration.wait();
    // The root view reads the signed-in user from the keychain. The first read is the slow one (the
    // Secret Service's library, the session bus, its session): made here, on a thread, it happens while
    // the first screen shows, and the root view's own read only asks. Started once the application is
    // built, whose own libraries it would otherwise hold up. A keychain that never answers holds the
    // root view's read anyway; its answer, or its failure (an unavailable keychain), is the root
    // view's to meet.
    const std::jthread keychainWarmUp([] {
        try {
            (void)platform::KeychainStorage::shared().loadData(platform::KeychainStorage::userKey);
        } catch (...) {  // NOLINT(bugprone-empty-catch): only the root view's read reports
        }
    });

    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Loomcut"));
    window->setWindowIcon(tessaloom::MainWindow::applicationIcon());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto services = tessaloom::TessaloomViewController::Services::production();
    // The window shows the captions root at once, drawn over a store of its own; the root view, with
    // the stored user, its store's middlewares, the title templates and the offer of a kept session,
    // is built after that first frame (or after half a second, for a window that is not drawn), and
    // takes its place.
    QPointer<QWidget> preview = new tessaloom::loomcut::StartupPreview(services.rootApp);
    layout->addWidget(preview);
    QPointer<tessaloom::TessaloomViewController> controller;
    bool rootViewBuilt = false;
    const auto buildRootView = [&] {
        if (rootViewBuilt) return;
        rootViewBuilt = true;
        // Gone first, so that the root view lays out in the whole window at once; nothing is drawn
        // in between.
        delete preview.data();
        controller = new tessaloom::TessaloomViewController(std::move(services));
        layout->addWidget(controller);
        controller->show();  // the root view is built as the controller appears
    };
    window->resize(1180, 760);
    window->show();
    new tessaloom::AfterFirstPaint(window.get(), buildRootView);
    QTimer::singleShot(std::chrono::milliseconds(500), window.get(), buildRootView);

    tessaloom::quitOnTerminationSignals();
    // A quit (the window closed, SIGTERM) keeps the open captions as a disappearance does.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, window.get(), [&controller] {
        if (controller) controller->viewWillDisappear();
    });
    const int status = application.exec();
    // The root view ends its store's downloads and transcriptions; then no save may be lost.
    window.reset();
    platform::KeychainStorage::shared().drain();
    platform::endGlobalThreadPool();
    // Requests still under way (a download, a picture) are stopped, and their threads have ended
    // before the process's own clean-up starts, which tears down the TLS library they used.
    (void)unaflow::TaskPool::shared().shutDown(std::chrono::seconds(2));
    return status;
}
