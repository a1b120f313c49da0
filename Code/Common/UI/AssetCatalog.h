#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QPixmap>
#include <QSize>

#include "Code/Common/UIKit/ImageResource.h"

namespace tessaloom {

// The application's named pictures: SVG files embedded as Qt resources (":/tessaloom/assets/<name>.svg",
// from Code/Common/UI/Assets). Icons are white templates that a view tints to its colour; illustrations,
// radio buttons and the flags of the transcription languages (named by their two-letter codes) are
// drawn in their own colours. A name the catalog lacks draws a visible magenta square with a cross and
// logs one line the first time it is asked for. Main thread only (Qt pixmaps).
class AssetCatalog {
public:
    // Every name the catalog must hold, by group.
    static const std::vector<std::string>& iconNames();          // the 44 template icons
    static const std::vector<std::string>& illustrationNames();  // the 17 illustrations
    static const std::vector<std::string>& resourceNames();      // the names of ImageResource's constants
    static const std::vector<std::string>& flagNames();          // the transcription languages' codes

    static bool contains(std::string_view name);
    // Icons are templates: tinting recolours them, keeping their shape and transparency.
    static bool isTemplate(std::string_view name);

    // The picture's own size in points (for a missing name, 24 by 24). Read once per name: views ask
    // for it on every paint.
    static QSize naturalSize(std::string_view name);

    // Opens the pictures' drawing library now rather than with the first picture. The one call that
    // may come from any thread: a program makes it on a thread of its own while its first window is
    // built, so that the first screen's pictures do not wait for the library to load.
    static void openPictureLibrary();

    // The picture drawn at `size` points (its natural size when empty) for a screen of `devicePixelRatio`,
    // recoloured with `tint` when one is given.
    static QPixmap pixmap(std::string_view name, QSize size = {}, std::optional<QColor> tint = std::nullopt,
                          qreal devicePixelRatio = 1);
    static QPixmap pixmap(const ImageResource& resource, QSize size = {}, std::optional<QColor> tint = std::nullopt,
                          qreal devicePixelRatio = 1);

    // Recolours every visible pixel of `image` with `colour`, keeping its alpha.
    static QPixmap tinted(const QPixmap& image, const QColor& colour);
};

}  // namespace tessaloom
