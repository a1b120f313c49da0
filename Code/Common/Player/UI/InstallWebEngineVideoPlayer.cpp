// Kept apart from the player itself: the application's copy of the player is a library opened on
// first use (WebPlayerModule.cpp), which must not refer to the view it is installed into.
#include "Code/Common/Player/UI/WebEngineVideoPlayer.h"

namespace tessaloom {

void installWebEngineVideoPlayer(VideoRequestObserver observer) {
    YouTubePlayerView::installEngine([observer = std::move(observer)](YouTubePlayerView::EngineRequest request,
                                                                      QWidget* parent) -> QWidget* {
        return new WebEngineVideoPlayer(std::move(request), observer, parent);
    });
}

}  // namespace tessaloom
