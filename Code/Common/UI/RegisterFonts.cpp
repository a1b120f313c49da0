#include "Code/Common/UI/RegisterFonts.h"

#include <atomic>

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

#include "Code/Common/UIKit/Typography.h"

namespace tessaloom {

namespace {

std::atomic<bool> registered{false};
// The folder registerBodyFace() added the body face from (empty: none added ahead).
QString bodyFaceFolder;

constexpr FontFace kitBodyFace = FontFace::sourceSansProRegular;

QString fontFile(const QString& folder, FontFace face) {
    return folder + QLatin1Char('/') + QString::fromUtf8(postScriptName(face).data(), qsizetype(postScriptName(face).size())) +
           QStringLiteral(".ttf");
}

// The faces the build embeds are stored uncompressed: handed over where they lie in the program's
// own image, rather than read into fresh memory first (a megabyte copied, page by page, before the
// first window on every start).
int addFace(const QString& file) {
    if (file.startsWith(QLatin1Char(':'))) {
        const QResource resource(file);
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.size() > 0) {
            return QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size())));
        }
    }
    return QFontDatabase::addApplicationFont(file);
}

}  // namespace

bool registerFonts(const QString& folder) {
    QStringList missing;
    for (auto face : {FontFace::sourceSansProRegular, FontFace::sourceSansProSemiBold, FontFace::sourceSansProBold,
                      FontFace::poppinsRegular, FontFace::poppinsSemiBold}) {
        if (face == kitBodyFace && !bodyFaceFolder.isEmpty() && bodyFaceFolder == folder) continue;  // added ahead
        if (addFace(fontFile(folder, face)) < 0) {
            missing << QString::fromUtf8(postScriptName(face).data(), qsizetype(postScriptName(face).size()));
        }
    }
    bodyFaceFolder.clear();
    registered = missing.isEmpty();
    if (!registered) {
        qWarning("Kit fonts not found in %s (%s): drawing in DejaVu Sans instead", qPrintable(folder),
                 qPrintable(missing.join(QStringLiteral(", "))));
    }
    return registered;
}

bool kitFontsRegistered() { return registered; }

bool registerBodyFace(const QString& folder) {
    if (addFace(fontFile(folder, kitBodyFace)) < 0) return false;
    bodyFaceFolder = folder;
    return true;
}

bool kitFaceRegistered(FontFace face) { return registered || (face == kitBodyFace && !bodyFaceFolder.isEmpty()); }

}  // namespace tessaloom
