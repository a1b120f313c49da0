#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <QFontInfo>

#include "Code/Common/UI/CustomFont.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/RegisterFonts.h"
#include "Code/Common/UIKit/Typography.h"
#include "tests/support/TemporaryDirectory.h"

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

// A fonts folder whose five files are copies of one real face under the kit's names: enough to see
// which families the kit asks for, whether or not this build embeds the kit's own files.
std::filesystem::path standInFonts(const std::filesystem::path& folder) {
    const std::filesystem::path face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(face)) return {};
    for (auto kitFace : {FontFace::sourceSansProRegular, FontFace::sourceSansProSemiBold, FontFace::sourceSansProBold,
                         FontFace::poppinsRegular, FontFace::poppinsSemiBold}) {
        std::filesystem::copy_file(face, folder / (std::string(postScriptName(kitFace)) + ".ttf"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return folder;
}

TEST(FontsTest, TheBodyFaceAddedAheadServesTheBodyAloneUntilTheRestAreRead) {
    // Kept for the whole program: the font database goes on reading the files it was given.
    static testsupport::TemporaryDirectory root;
    const auto folder = standInFonts(root.path());
    if (folder.empty()) GTEST_SKIP() << "no DejaVu Sans file to stand in for the kit's faces";
    const auto folderName = QString::fromStdString(folder.string());
    const auto families = [](const QFont& font) { return font.families().value(0).toStdString(); };

    EXPECT_FALSE(registerFonts(QStringLiteral("/nonexistent/fonts")));
    ASSERT_TRUE(registerBodyFace(folderName));
    EXPECT_FALSE(kitFontsRegistered());
    EXPECT_EQ(families(Font::body()), familyName(FontFace::sourceSansProRegular));
    EXPECT_EQ(families(Font::largeTitle()), Font::fallbackFamily);
    EXPECT_EQ(families(Font::title3()), Font::fallbackFamily);

    EXPECT_TRUE(registerFonts(folderName));
    EXPECT_TRUE(kitFontsRegistered());
    EXPECT_EQ(families(Font::largeTitle()), familyName(FontFace::sourceSansProBold));
    EXPECT_EQ(families(Font::title3()), familyName(FontFace::sourceSansProSemiBold));
    EXPECT_EQ(families(Font::body()), familyName(FontFace::sourceSansProRegular));
    registerFonts();  // leave the process as the other tests expect it
}

TEST(FontsTest, ABodyFaceFromAMissingFolderChangesNothing) {
    EXPECT_FALSE(registerFonts(QStringLiteral("/nonexistent/fonts")));
    EXPECT_FALSE(registerBodyFace(QStringLiteral("/nonexistent/fonts")));
    EXPECT_FALSE(kitFaceRegistered(FontFace::sourceSansProRegular));
    EXPECT_EQ(Font::body().families().value(0).toStdString(), Font::fallbackFamily);
    registerFonts();  // leave the process as the other tests expect it
}

}  // namespace
}  // namespace tessaloom
