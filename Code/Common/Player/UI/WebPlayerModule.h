#pragma once

#include <QWidget>

#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"

namespace tessaloom::webplayer {

// libtessaloom-web-player.so: the Qt WebEngine player in a library of its own, which the application
// opens the first time a video view asks for a player. The browser engine maps some ninety shared
// libraries; linked into the program, every start would map them before its window shows.
inline constexpr int interfaceVersion = 1;
inline constexpr const char* libraryFileName = "libtessaloom-web-player.so";
inline constexpr const char* createSymbol = "tessaloom_web_player_create";
// Makes the player for `request` (taken over) as a child of `parent`; null when `interfaceVersion` is
// not the library's.
using Create = QWidget* (*)(int interfaceVersion, YouTubePlayerView::EngineRequest* request, QWidget* parent);

}  // namespace tessaloom::webplayer
