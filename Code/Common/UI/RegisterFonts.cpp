#include "Code/Common/UI/RegisterFonts.h"

#include <atomic>

#include <QFontDatabase>
#include <QStringList>

#include "Code/Common/UIKit/Typography.h"

namespace tessaloom {

namespace {

std::atomic<bool> registered{false};

}  // namespace

bool registerFonts(const QString& folder) {
    QStringList missing;
    for (auto face : {FontFace::sourceSansProRegular, FontFace::sourceSansProSemiBold, FontFace::sourceSansProBold,
                      FontFace::poppinsRegular, FontFace::poppinsSemiBold}) {
        const auto name = QString::fromUtf8(postScriptName(face).data(), qsizetype(postScriptName(face).size()));
        if (QFontDatabase::addApplicationFont(folder + QLatin1Char('/') + name + QStringLiteral(".ttf")) < 0) {
            missing << name;
        }
    }
    registered = missing.isEmpty();
    if (!registered) {
        qWarning("Kit fonts not found in %s (%s): drawing in DejaVu Sans instead", qPrintable(folder),
                 qPrintable(missing.join(QStringLiteral(", "))));
    }
    return registered;
}

bool kitFontsRegistered() { return registered; }

}  // namespace tessaloom
