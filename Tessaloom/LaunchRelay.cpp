/*
 * Points the relay's two callbacks at the application; both hold app by reference, so it must
 * outlive their last call.
 */
#include "Tessaloom/LaunchRelay.h"

#include "Platform/UrlSchemeRelay.h"
#include "Tessaloom/MainWindow.h"
#include "Tessaloom/TessaloomApp.h"

namespace tessaloom {

void connectLaunchRelay(platform::UrlSchemeRelay& relay, TessaloomApp& app) {
    relay.setLaunchedAgainHandler([&app] {
        if (MainWindow* window = app.window()) window->bringToFront();
    });
    relay.setHandler([&app](const std::string& url) { app.openURL(url); });
}

}  // namespace tessaloom
