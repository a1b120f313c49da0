#pragma once

namespace platform {
class UrlSchemeRelay;
}  // namespace platform

namespace tessaloom {

class TessaloomApp;

// What a later launch does to the running application: its window comes to the front (restored when
// minimised, raised, given the keyboard), and its link, when it brought one, is opened.
void connectLaunchRelay(platform::UrlSchemeRelay& relay, TessaloomApp& app);

}  // namespace tessaloom
