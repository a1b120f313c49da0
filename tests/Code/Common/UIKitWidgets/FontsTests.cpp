#include <gtest/gtest.h>

#include <cstdio>

#include <QFontInfo>

#include "Code/Common/UI/CustomFont.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/RegisterFonts.h"
#include "Code/Common/UIKit/Typography.h"

namespace tessaloom {
namespace {

// What the font database resolves a QFont to: the family, the weight and the pixel size.
struct Resolved {
    QString family;
    int weight;
    int pixelSize;
};

Resolved resolve(const QFont& font) {
    const QFontInfo info(font);
    return {info.family(), info.weight(), info.pixelSize()};
}

TEST(FontsTest, EachTextStyleResolvesToItsFaceAndSize) {
    if (!kitFontsRegistered()) {
        std::puts("The kit fonts are not embedded in this build (run scripts/setup): only the fallback is checked");
        return;
    }
    const std::pair<QFont, FontSpec> rows[] = {
        {Font::largeTitle(), {FontFace::sourceSansProBold, 50}},   {Font::title1(), {FontFace::sourceSansProBold, 38}},
        {Font::title2(), {FontFace::sourceSansProBold, 24}},       {Font::title3(), {FontFace::sourceSansProSemiBold, 20}},
        {Font::headline(), {FontFace::sourceSansProRegular, 18}},  {Font::subheadline(), {FontFace::sourceSansProBold, 16}},
        {Font::body(), {FontFace::sourceSansProRegular, 16}},      {Font::callout(), {FontFace::sourceSansProBold, 14}},
        {Font::callout2(), {FontFace::sourceSansProRegular, 14}},  {Font::footnote(), {FontFace::sourceSansProRegular, 12}},
        {Font::caption1(), {FontFace::sourceSansProSemiBold, 12}},
        {CustomFont{NSTextStyle::footnote}.font(), {FontFace::poppinsSemiBold, 12}},
        {CustomFont{NSTextStyle::caption1}.font(), {FontFace::poppinsRegular, 12}},
        {CustomFont{NSTextStyle::title3}.font(), {FontFace::poppinsRegular, 20}},
    };
    for (const auto& [font, spec] : rows) {
        const auto resolved = resolve(font);
        const auto name = postScriptName(spec.face);
        EXPECT_EQ(resolved.family.toStdString(), familyName(spec.face)) << name;
        EXPECT_EQ(resolved.weight, fontWeight(spec.face)) << name;
        EXPECT_EQ(resolved.pixelSize, spec.pixelSize) << name;
    }
}

TEST(FontsTest, WithoutTheFilesEveryStyleIsDejaVuSansAtTheSameSize) {
    EXPECT_FALSE(registerFonts(QStringLiteral("/nonexistent/fonts")));
    EXPECT_FALSE(kitFontsRegistered());
    const auto body = resolve(Font::body());
    EXPECT_EQ(body.family, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(body.pixelSize, 16);
    const auto title = resolve(Font::largeTitle());
    EXPECT_EQ(title.family, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(title.pixelSize, 50);
    EXPECT_EQ(Font::largeTitle().weight(), QFont::Bold);
    EXPECT_EQ(CustomFont{NSTextStyle::caption2}.font().pixelSize(), 10);
    registerFonts();  // leave the process as the other tests expect it
}

TEST(FontsTest, TheBodyFaceAddedAheadServesTheBodyAloneUntilTheRestAreRead) {
    if (!kitFontsRegistered()) {
        std::puts("The kit fonts are not embedded in this build (run scripts/setup): nothing to add ahead");
        return;
    }
    EXPECT_FALSE(registerFonts(QStringLiteral("/nonexistent/fonts")));
    ASSERT_TRUE(registerBodyFace());
    EXPECT_FALSE(kitFontsRegistered());
    EXPECT_EQ(resolve(Font::body()).family.toStdString(), familyName(FontFace::sourceSansProRegular));
    EXPECT_EQ(resolve(Font::largeTitle()).family, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(resolve(Font::title3()).family, QStringLiteral("DejaVu Sans"));

    EXPECT_TRUE(registerFonts());
    EXPECT_EQ(resolve(Font::largeTitle()).family.toStdString(), familyName(FontFace::sourceSansProBold));
    EXPECT_EQ(resolve(Font::body()).family.toStdString(), familyName(FontFace::sourceSansProRegular));
}

TEST(FontsTest, ABodyFaceFromAMissingFolderChangesNothing) {
    EXPECT_FALSE(registerFonts(QStringLiteral("/nonexistent/fonts")));
    EXPECT_FALSE(registerBodyFace(QStringLiteral("/nonexistent/fonts")));
    EXPECT_FALSE(kitFaceRegistered(FontFace::sourceSansProRegular));
    EXPECT_EQ(resolve(Font::body()).family, QStringLiteral("DejaVu Sans"));
    registerFonts();  // leave the process as the other tests expect it
}

}  // namespace
}  // namespace tessaloom
