#pragma once

#include <optional>
#include <string_view>

namespace tessaloom {

// The five font faces the kit draws with, named by their PostScript names.
enum class FontFace { sourceSansProRegular, sourceSansProSemiBold, sourceSansProBold, poppinsRegular, poppinsSemiBold };

// "SourceSansPro-Regular" and so on: the name of the face's file and of its resource.
std::string_view postScriptName(FontFace face);
// The family as the font files declare it ("Source Sans Pro", "Poppins").
std::string_view familyName(FontFace face);
// The CSS weight of the face: 400, 600 or 700.
int fontWeight(FontFace face);
// The CSS weight (100 to 900) of a font's style name such as "SemiBold", compared without regard to
// case; any other name, the empty one and one with a non-ASCII character included, is regular (400).
int fontWeight(std::string_view name);

// A face at a size in logical pixels: a point of the original platform is one logical pixel here,
// so the sizes of the kit are pixel sizes (a 16-point size drawn as 16 points would be 21 pixels).
struct FontSpec {
    FontFace face = FontFace::sourceSansProRegular;
    int pixelSize = 16;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The eleven text styles of the kit, drawn in Source Sans Pro. Note the irregular pairs: headline (18,
// Regular) is larger and lighter than subheadline (16, Bold); callout is Bold and callout2 Regular.
enum class KitTextStyle { largeTitle, title1, title2, title3, headline, subheadline, body, callout, callout2, footnote, caption1 };
FontSpec fontSpec(KitTextStyle style);

// The framework's text styles, which screens hold, and the desktop text styles that choose a face of
// CustomFont; nsTextStyle maps the first onto the second.
enum class TextStyle { largeTitle, title, title2, title3, headline, subheadline, body, callout, footnote, caption, caption2 };
enum class NSTextStyle { largeTitle, title1, title2, title3, headline, subheadline, body, callout, footnote, caption1, caption2 };

// Every framework style has a desktop style; the optional result keeps the contract of callers that
// must cope with a style outside the table.
std::optional<NSTextStyle> nsTextStyle(TextStyle style);

// The Poppins face and size CustomFont draws a desktop text style with.
FontSpec customFontSpec(NSTextStyle style);

}  // namespace tessaloom
