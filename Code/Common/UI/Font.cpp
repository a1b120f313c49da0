/*
 * Builds a QFont from a face and pixel size, naming the kit's family only while that face is
 * registered; weight and size are applied the same way either way.
 */
#include "Code/Common/UI/Font.h"

#include <QStringList>

#include "Code/Common/UI/RegisterFonts.h"

namespace tessaloom {

QFont Font::of(const FontSpec& spec) {
    QFont font;
    if (kitFaceRegistered(spec.face)) {
        const auto family = familyName(spec.face);
        font.setFamilies(QStringList{QString::fromUtf8(family.data(), qsizetype(family.size()))});
    } else {
        font.setFamilies(QStringList{QString::fromLatin1(fallbackFamily)});
    }
    font.setWeight(QFont::Weight(fontWeight(spec.face)));
    font.setPixelSize(spec.pixelSize);
    return font;
}

}  // namespace tessaloom
