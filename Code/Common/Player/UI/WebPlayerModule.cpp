// The entry of libtessaloom-web-player.so (see WebPlayerModule.h).
#include "Code/Common/Player/UI/WebPlayerModule.h"

#include <utility>

#include <QOpenGLContext>

#include "Code/Common/Player/UI/WebEngineVideoPlayer.h"

namespace QtWebEngineCore {
// The browser engine's set-up of the OpenGL context its views share with the windows, exported by
// Qt WebEngine Core. A program that links the engine has it run while its application object is
// made; one that opens the engine later runs it before the first view.
Q_DECL_IMPORT void initialize();
}  // namespace QtWebEngineCore

extern "C" __attribute__((visibility("default"))) QWidget* tessaloom_web_player_create(
    int interfaceVersion, tessaloom::YouTubePlayerView::EngineRequest* request, QWidget* parent) {
    if (interfaceVersion != tessaloom::webplayer::interfaceVersion || request == nullptr) return nullptr;
    static const bool prepared = [] {
        if (QOpenGLContext::globalShareContext() == nullptr) QtWebEngineCore::initialize();
        return true;
    }();
    (void)prepared;
    return new tessaloom::WebEngineVideoPlayer(std::move(*request), {}, parent);
}
