// The tessaloom executable: one running instance per user; a second launch hands its link over.
#include <iostream>

#include <QApplication>

#include "Platform/BundleInfo.h"
#include "Platform/Storage/KeychainStorage.h"
#include "Platform/UrlSchemeRelay.h"
#include "Tessaloom/MainWindow.h"
#include "Tessaloom/QuitOnSignal.h"
#include "Tessaloom/TessaloomApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaloom"));
    QApplication::setDesktopFileName(QString::fromStdString(platform::BundleInfo::main().bundleIdentifier()));

    auto launch = tessaloom::TessaloomApp::Launch::current(argc, argv);
    platform::UrlSchemeRelay relay;
    switch (relay.start(launch.arguments)) {
        case platform::UrlSchemeRelay::Role::handedOver:
            return 0;
        case platform::UrlSchemeRelay::Role::failed:
            std::cout << "Links opened while Tessaloom runs will start another instance: no relay" << std::endl;
            break;
        case platform::UrlSchemeRelay::Role::primary:
            break;
    }

    tessaloom::TessaloomApp tessaloom(tessaloom::TessaloomApp::Services::production(), std::move(launch));
    tessaloom.showWindow();
    tessaloom::quitOnTerminationSignals();

    // The keychain writes on its own thread; no save of the session may be lost at quit.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] { platform::KeychainStorage::shared().drain(); });
    return application.exec();
}
