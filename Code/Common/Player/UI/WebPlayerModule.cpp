// The entry of libtessaloom-web-player.so (see WebPlayerModule.h).
#include "Code/Common/Player/UI/WebPlayerModule.h"

#include <utility>

#include "Code/Common/Player/UI/WebEngineVideoPlayer.h"

extern "C" __attribute__((visibility("default"))) QWidget* tessaloom_web_player_create(
    int interfaceVersion, tessaloom::YouTubePlayerView::EngineRequest* request, QWidget* parent) {
    if (interfaceVersion != tessaloom::webplayer::interfaceVersion || request == nullptr) return nullptr;
    return new tessaloom::WebEngineVideoPlayer(std::move(*request), {}, parent);
}
