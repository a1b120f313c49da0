// The tessaloom executable: one running instance per user; a second launch hands its link over.
#include <chrono>
#include <iostream>
#include <thread>
#include <utility>

#include <QApplication>

#include "Code/Common/UI/AssetCatalog.h"
#include "Platform/BundleInfo.h"
#include "Platform/GlobalThreadPool.h"
#include "Platform/Storage/KeychainStorage.h"
#include "Platform/UrlSchemeRelay.h"
#include "Tessaloom/FontConfigurationWarmUp.h"
#include "Tessaloom/LaunchRelay.h"
#include "Tessaloom/MainWindow.h"
#include "Tessaloom/QuitOnSignal.h"
#include "Tessaloom/SessionBusWarmUp.h"
#include "Tessaloom/TessaloomApp.h"
#include "Tessaloom/WebPlayerOnDemand.h"
#include "UnaflowCore/runtime/TaskPool.h"

int main(int argc, char** argv) {
    // The font configuration is read while the QApplication is built; the first text waits for it below.
    tessaloom::FontConfigurationWarmUp fontConfiguration;
    // The pictures' library (and Qt's SVG module with it) loads meanwhile too, rather than on this
    // thread when the first screen asks for its first icon.
    const std::jthread pictureLibrary([] { tessaloom::AssetCatalog::openPictureLibrary(); });
    QApplication application(argc, argv);
    platform::nameGlobalThreadPool();
    // Qt's font database releases fontconfig's configuration when the application goes: the reading
    // must be over by then, whichever way main() leaves (a launch that hands its link over leaves at once).
    const struct FontConfigurationReadFirst {
        tessaloom::FontConfigurationWarmUp& reading;
        ~FontConfigurationReadFirst() { reading.wait(); }
    } fontConfigurationReadFirst{fontConfiguration};
    // The player's library, and the browser engine with it, load when a video first shows; so does the
    // OpenGL context the engine shares with the windows, which Qt would otherwise make here (with the
    // whole OpenGL driver stack) for every start.
    tessaloom::installWebPlayerOnDemand();
    QApplication::setApplicationName(QStringLiteral("Tessaloom"));
    QApplication::setDesktopFileName(QString::fromStdString(platform::BundleInfo::main().bundleIdentifier()));

    auto launch = tessaloom::TessaloomApp::Launch::current(argc, argv);
    // Whether this is the first instance is settled before any window; its socket opens once the
    // window shows (a later launch meanwhile tries again until it does).
    platform::UrlSchemeRelay relay;
    const auto noRelay = [] {
        std::cout << "No link relay: a link opened while Tessaloom runs starts another instance" << std::endl;
    };
    const auto role = relay.start(launch.arguments, /*listenNow=*/false);
    switch (role) {
        case platform::UrlSchemeRelay::Role::handedOver:
            return 0;
        case platform::UrlSchemeRelay::Role::handOverFailed:
            std::cerr << "Tessaloom is already running but did not take the request; nothing was opened." << std::endl;
            return 1;
        case platform::UrlSchemeRelay::Role::failed:
            noRelay();
            break;
        case platform::UrlSchemeRelay::Role::primary:
            break;
    }

    // The window's menu bar asks the session bus about a global menu; the connection opens meanwhile.
    const tessaloom::SessionBusWarmUp sessionBus;
    fontConfiguration.wait();  // the application registers the kit's body face first thing
    // Starts the application. The keychain is read off this thread: the window below shows at once,
    // and the store, with every middleware attached before anything dispatches, follows when the
    // keychain answers; a link opened meanwhile waits for it.
    tessaloom::TessaloomApp tessaloom(tessaloom::TessaloomApp::Services::production(), std::move(launch));
    tessaloom::connectLaunchRelay(relay, tessaloom);
    tessaloom.showWindow();
    if (role == platform::UrlSchemeRelay::Role::primary && !relay.startListening()) noRelay();
    if (const auto url = relay.takeLaunchURL()) tessaloom.openURL(*url);

    tessaloom::quitOnTerminationSignals();
    // The keychain writes on a thread of its own; no save may be lost when the application quits.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] { platform::KeychainStorage::shared().drain(); });
    const int status = application.exec();
    platform::KeychainStorage::shared().drain();
    platform::endGlobalThreadPool();
    // Requests still under way (a download, a picture) are stopped, and their threads have ended
    // before the process's own clean-up starts, which tears down the TLS library they used.
    (void)unaflow::TaskPool::shared().shutDown(std::chrono::seconds(2));
    return status;
}
