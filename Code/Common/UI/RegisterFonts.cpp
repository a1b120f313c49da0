#include "Code/Common/UI/RegisterFonts.h"

#include <atomic>

#include <QFontDatabase>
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

}  // namespace

bool registerFonts(const QString& folder) {
    QStringList missing;
    for (auto face : {FontFace::sourceSansProRegular, FontFace::sourceSansProSemiBold, FontFace::sourceSansProBold,
                      FontFace::poppinsRegular, FontFace::poppinsSemiBold}) {
        if (face == kitBodyFace && !bodyFaceFolder.isEmpty() && bodyFaceFolder == folder) continue;  // added ahead
        if (QFontDatabase::addApplicationFont(fontFile(folder, face)) < 0) {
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
    if (QFontDatabase::addApplicationFont(fontFile(folder, kitBodyFace)) < 0) return false;
    bodyFaceFolder = folder;
    return true;
}

bool kitFaceRegistered(FontFace face) { return registered || (face == kitBodyFace && !bodyFaceFolder.isEmpty()); }

}  // namespace tessaloom
