/*
 * Gives the media resources a function rather than a number, so the scale is looked up whenever
 * they call it.
 */
#include "Tessaloom/ScreenScale.h"

#include <QGuiApplication>
#include <QScreen>

#include "BaseKit/S3MediaResource.h"

namespace tessaloom {

double primaryScreenScale() {
    if (!QGuiApplication::instance()) return 1;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1;
}

void installScreenScaleProvider() { basekit::S3MediaResource::setScreenScaleProvider(&primaryScreenScale); }

}  // namespace tessaloom
