#include "Tessaloom/WebPlayerOnDemand.h"

#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"

#ifdef TESSALOOM_WEB_PLAYER_INSTALLED_PATH

#include <string>

#include <QtDebug>

#include "Code/Common/Player/UI/WebPlayerModule.h"
#include "Platform/OwnLibrary.h"

namespace tessaloom {

namespace {

// Opened by the first view that wants a player, and kept.
webplayer::Create webPlayerLibrary() {
    static const webplayer::Create create = [] {
        const platform::OwnLibrary library{webplayer::libraryFileName, TESSALOOM_WEB_PLAYER_LIBDIR,
                                           TESSALOOM_WEB_PLAYER_INSTALLED_PATH, TESSALOOM_WEB_PLAYER_BUILD_PATH,
                                           TESSALOOM_WEB_PLAYER_BUILD_DIR};
        std::string reason;
        auto found = reinterpret_cast<webplayer::Create>(library.open(webplayer::createSymbol, reason));
        if (found == nullptr) qWarning().noquote() << "The video player is unavailable:" << QString::fromStdString(reason);
        return found;
    }();
    return create;
}

}  // namespace

void installWebPlayerOnDemand() {
    YouTubePlayerView::installEngine([](YouTubePlayerView::EngineRequest request, QWidget* parent) -> QWidget* {
        const auto create = webPlayerLibrary();
        return create != nullptr ? create(webplayer::interfaceVersion, &request, parent) : nullptr;
    });
}

}  // namespace tessaloom

#else

namespace tessaloom {

// A build without Qt WebEngine has no player to load: the views show their poster.
void installWebPlayerOnDemand() {}

}  // namespace tessaloom

#endif
