/*
 * Turns a picture name into a pixmap: the name becomes a resource path, the path and the wanted
 * look become a cache key, and a cache miss draws the SVG. Drawing and measuring go through a
 * table of functions from a library opened at run time, so no Qt SVG class is used here. When a
 * name is unknown or that library did not open, the caller gets a magenta placeholder, not a null
 * pixmap. The function table is filled under a once-flag; the size map and the set of logged names
 * have no lock and rely on the main thread.
 */
#include "Code/Common/UI/AssetCatalog.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QtDebug>

#include "Code/Common/UI/SvgPictures.h"
#include "Platform/OwnLibrary.h"

namespace tessaloom {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString resourcePath(std::string_view name) {
    return QStringLiteral(":/tessaloom/assets/") +
           QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + QStringLiteral(".svg");
}

bool listed(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Opened once, by the first picture drawn or measured, and kept for the rest of the process. Without
// it every picture is the missing-picture placeholder, which says so once.
const svgpictures::Functions* svgPictureFunctions() {
    static const svgpictures::Functions* functions = nullptr;
    static std::once_flag once;
    // A second thread that arrives during the opening waits here until it is finished, so a paint
    // that overlaps openPictureLibrary() sees the final result. A failure ends the call normally
    // too, so it is not tried again.
    std::call_once(once, [] {
        const platform::OwnLibrary library{svgpictures::libraryFileName, SVG_PICTURES_LIBDIR, SVG_PICTURES_INSTALLED_PATH,
                                           SVG_PICTURES_BUILD_PATH, SVG_PICTURES_BUILD_DIR};
        std::string reason;
        if (const auto get = reinterpret_cast<svgpictures::Get>(library.open(svgpictures::functionsSymbol, reason))) {
            // The cast above cannot check the signature; the library compares the version number
            // and answers null when it differs, which ends in the same warning as a library that
            // did not open.
            functions = get(svgpictures::interfaceVersion);
            if (functions == nullptr) reason = "it is of another version";
        }
        if (functions == nullptr) {
            qWarning().noquote() << "AssetCatalog: pictures are unavailable:" << QString::fromStdString(reason);
        }
    });
    return functions;
}

void logMissingOnce(std::string_view name) {
    static std::set<std::string, std::less<>> logged;
    // insert() reports true only for a name not yet in the set, so repeated paints of one missing
    // picture log a single line.
    if (logged.insert(std::string(name)).second) {
        qWarning().noquote() << "AssetCatalog: no image named"
                             << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
}

QPixmap missingPicture(QSize size, qreal ratio) {
    // The size is in points and the pixmap in pixels: 24 by 24 at ratio 2 makes 48 by 48 pixels,
    // while the painter below still works in 0 to 24.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(QColor(255, 0, 255));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    // Inset by one point so that the 2-point pen, centred on the outline, stays inside the
    // picture.
    const QRectF area(1, 1, size.width() - 2, size.height() - 2);
    painter.drawRect(area);
    painter.drawLine(area.topLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomLeft());
    return pixmap;
}

}  // namespace

const std::vector<std::string>& AssetCatalog::iconNames() {
    static const std::vector<std::string> names = {
        "iconTextAlignLeft", "iconTextAlignCenter", "iconTextAlignRight", "iconTextAlignJustifyLeft",
        "iconTextAlignJustifyCenter", "iconTextAlignJustifyRight", "iconTextAlignJustifyFull",
        "icVerticalAlignmentTop", "icVerticalAlignmentMiddle", "icVerticalAlignmentBottom",
        "iconArrowBack", "iconArrowDown", "iconArrowUp", "iconArrowLeft", "iconArrowRight",
        "iconArrowSliderLeft", "iconArrowSliderRight",
        "iconCross", "iconDelete", "iconEdit", "iconSearch", "iconShare", "iconSettings", "iconEyeDefault",
        "iconEyeHidden",
        "iconHouse", "iconHouseFilled", "iconText", "iconTextFilled", "iconStar", "iconStarFilled",
        "iconTransition", "iconTransitionFilled", "iconLibrary", "iconLibraryFilled", "iconInfo",
        "iconInfoFilled", "iconQuestion", "iconQuestionActive",
        "iconBook", "iconSupport", "iconUserAvatar", "iconPlayCircleFill", "sleeping",
    };
    return names;
}

const std::vector<std::string>& AssetCatalog::illustrationNames() {
    static const std::vector<std::string> names = {
        "imgLogo", "imgNoresults", "imgSuccessCode", "imgDocumentText", "imgArrow", "imgCallout",
        "imgEssential", "imgFreebies", "imgRetro", "imgSocialMedia", "imgSplitScreen", "imgTransitionShape",
        "imgTransitionSimple", "imgTransitionSmooth", "titleSettingsHint", "titleSettingsBoxHint",
        "placeholder",
    };
    return names;
}

const std::vector<std::string>& AssetCatalog::resourceNames() {
    static const std::vector<std::string> names = {
        ImageResource::icRadioButtonSelected().name, ImageResource::icRadioButtonUnselected().name,
        ImageResource::iconInfo().name,              ImageResource::imgDocumentText().name,
        ImageResource::imgLogo().name,               ImageResource::imgSelectFileBg().name,
        ImageResource::imgSuccessCode().name,        ImageResource::textAlignmentHintImage().name,
    };
    return names;
}

const std::vector<std::string>& AssetCatalog::flagNames() {
    // The codes are file names as well: "en" is read from ":/tessaloom/assets/en.svg".
    static const std::vector<std::string> names = {"en", "es", "fr", "de", "it", "pt", "nl", "hi", "ja",
                                                   "zh", "fi", "ko", "pl", "ru", "tr", "uk", "vi"};
    return names;
}

bool AssetCatalog::contains(std::string_view name) {
    return !name.empty() && QFile::exists(resourcePath(name));
}

bool AssetCatalog::isTemplate(std::string_view name) {
    // The one illustration drawn in a single colour, which the progress views tint.
    return listed(iconNames(), name) || name == ImageResource::imgSuccessCode().name;
}

QSize AssetCatalog::naturalSize(std::string_view name) {
    // The transparent comparison lets a string_view be looked up without building a string on each
    // call.
    static std::map<std::string, QSize, std::less<>> known;
    if (const auto found = known.find(name); found != known.end()) return found->second;
    const auto* svg = svgPictureFunctions();
    const QSize size = !contains(name) || svg == nullptr ? QSize(24, 24) : svg->defaultSize(resourcePath(name));
    known.emplace(std::string(name), size);
    return size;
}

void AssetCatalog::openPictureLibrary() { (void)svgPictureFunctions(); }

QPixmap AssetCatalog::pixmap(std::string_view name, QSize size, std::optional<QColor> tint, qreal devicePixelRatio) {
    // A ratio of zero or less would give a pixmap without pixels.
    if (devicePixelRatio <= 0) {
        devicePixelRatio = 1;
    }
    // Checked before the library is asked for, so an unknown name logs its own line and does not
    // cause the library to be opened.
    if (!contains(name)) {
        logMissingOnce(name);
        return missingPicture(size.isEmpty() ? QSize(24, 24) : size, devicePixelRatio);
    }
    const auto* svg = svgPictureFunctions();
    if (svg == nullptr) return missingPicture(size.isEmpty() ? QSize(24, 24) : size, devicePixelRatio);
    // Controls ask for their pictures on every paint (hover fades, spinners): parse and draw each
    // picture once per size, tint and screen.
    const QString key = QStringLiteral("tessaloom-asset:%1:%2x%3:%4:%5")
                            .arg(resourcePath(name))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(tint ? tint->name(QColor::HexArgb) : QString())
                            .arg(devicePixelRatio);
    // The key holds the size as asked for, before an empty one is replaced below: a default QSize
    // is cached as "-1x-1", apart from the same picture requested at its natural size in numbers.
    // The tint is written with its alpha, so two strengths of one colour are separate entries, and
    // no tint leaves that part empty.
    if (QPixmap cached; QPixmapCache::find(key, &cached)) return cached;
    const QString file = resourcePath(name);
    if (size.isEmpty()) {
        size = svg->defaultSize(file);
    }
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined; the parts the SVG leaves open must start out
    // transparent, also because tinting goes by alpha.
    pixmap.fill(Qt::transparent);
    {
        // The painter has a block of its own so that it has finished before the pixmap is copied
        // for the tint and stored.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        svg->render(file, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // Any picture is tinted when a colour is given; isTemplate() is not consulted here, so that
    // choice is the caller's.
    if (tint) pixmap = tinted(pixmap, *tint);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap AssetCatalog::pixmap(const ImageResource& resource, QSize size, std::optional<QColor> tint,
                             qreal devicePixelRatio) {
    return pixmap(resource.name, size, tint, devicePixelRatio);
}

QPixmap AssetCatalog::tinted(const QPixmap& image, const QColor& colour) {
    // The copy shares its pixels with the caller's image until the painter starts, which detaches
    // it, so the original keeps its colours.
    QPixmap result = image;
    QPainter painter(&result);
    // SourceIn keeps the new colour in proportion to the alpha already there: an opaque red over a
    // pixel of alpha 128 leaves red at alpha 128, and a clear pixel stays clear. A translucent
    // tint thins the picture further.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The rectangle is in points, like the painter: a 48-pixel pixmap at ratio 2 is filled from 0
    // to 24.
    painter.fillRect(QRectF(QPointF(0, 0), result.deviceIndependentSize()), colour);
    return result;
}

}  // namespace tessaloom
