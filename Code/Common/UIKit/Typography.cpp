/*
 * Holds the kit's typography as plain switch tables with no state. Two separate routes lead to a
 * face and pixel size: kit styles go straight through fontSpec to Source Sans Pro, while framework
 * styles pass through nsTextStyle and then customFontSpec to Poppins. The face found there can
 * then be turned into a PostScript name, a family and a weight.
 */
#include "Code/Common/UIKit/Typography.h"

namespace tessaloom {

std::string_view postScriptName(FontFace face) {
    switch (face) {
        case FontFace::sourceSansProRegular: return "SourceSansPro-Regular";
        case FontFace::sourceSansProSemiBold: return "SourceSansPro-SemiBold";
        case FontFace::sourceSansProBold: return "SourceSansPro-Bold";
        case FontFace::poppinsRegular: return "Poppins-Regular";
        case FontFace::poppinsSemiBold: return "Poppins-SemiBold";
    }
    // Only a value outside the enumeration gets here; it falls back to the regular face.
    return "SourceSansPro-Regular";
}

std::string_view familyName(FontFace face) {
    switch (face) {
        case FontFace::poppinsRegular:
        case FontFace::poppinsSemiBold: return "Poppins";
        // A face without its own case lands here, so a new Poppins face must be listed above or it
        // reports the wrong family.
        default: return "Source Sans Pro";
    }
}

int fontWeight(FontFace face) {
    switch (face) {
        case FontFace::sourceSansProSemiBold:
        case FontFace::poppinsSemiBold: return 600;
        case FontFace::sourceSansProBold: return 700;
        // Both regular faces rely on this default, as would a new face that is not given a case.
        default: return 400;
    }
}

// Sizes here differ from those of customFontSpec for styles of the same name: title1 is 38 pixels
// bold here and 28 semi-bold there.
FontSpec fontSpec(KitTextStyle style) {
    using enum FontFace;
    switch (style) {
        case KitTextStyle::largeTitle: return {sourceSansProBold, 50};
        case KitTextStyle::title1: return {sourceSansProBold, 38};
        case KitTextStyle::title2: return {sourceSansProBold, 24};
        case KitTextStyle::title3: return {sourceSansProSemiBold, 20};
        case KitTextStyle::headline: return {sourceSansProRegular, 18};
        case KitTextStyle::subheadline: return {sourceSansProBold, 16};
        case KitTextStyle::body: return {sourceSansProRegular, 16};
        case KitTextStyle::callout: return {sourceSansProBold, 14};
        case KitTextStyle::callout2: return {sourceSansProRegular, 14};
        case KitTextStyle::footnote: return {sourceSansProRegular, 12};
        case KitTextStyle::caption1: return {sourceSansProSemiBold, 12};
    }
    return {sourceSansProRegular, 16};
}

// Names shift by one in two places: title becomes title1 and caption becomes caption1. So
// TextStyle::title ends in customFontSpec as Poppins semi-bold at 28 pixels.
std::optional<NSTextStyle> nsTextStyle(TextStyle style) {
    switch (style) {
        case TextStyle::largeTitle: return NSTextStyle::largeTitle;
        case TextStyle::title: return NSTextStyle::title1;
        case TextStyle::title2: return NSTextStyle::title2;
        case TextStyle::title3: return NSTextStyle::title3;
        case TextStyle::headline: return NSTextStyle::headline;
        case TextStyle::subheadline: return NSTextStyle::subheadline;
        case TextStyle::body: return NSTextStyle::body;
        case TextStyle::callout: return NSTextStyle::callout;
        case TextStyle::footnote: return NSTextStyle::footnote;
        case TextStyle::caption: return NSTextStyle::caption1;
        case TextStyle::caption2: return NSTextStyle::caption2;
    }
    return std::nullopt;
}

FontSpec customFontSpec(NSTextStyle style) {
    using enum FontFace;
    switch (style) {
        // Large title and title1 share one font, so the two look alike in Poppins.
        case NSTextStyle::largeTitle: return {poppinsSemiBold, 28};
        case NSTextStyle::title1: return {poppinsSemiBold, 28};
        case NSTextStyle::title2: return {poppinsSemiBold, 20};
        case NSTextStyle::title3: return {poppinsRegular, 20};
        case NSTextStyle::headline: return {poppinsSemiBold, 16};
        case NSTextStyle::body: return {poppinsRegular, 16};
        case NSTextStyle::callout: return {poppinsSemiBold, 14};
        case NSTextStyle::subheadline: return {poppinsRegular, 14};
        case NSTextStyle::footnote: return {poppinsSemiBold, 12};
        case NSTextStyle::caption1: return {poppinsRegular, 12};
        case NSTextStyle::caption2: return {poppinsRegular, 10};
    }
    // The same font as body, for a value outside the table.
    return {poppinsRegular, 16};
}

}  // namespace tessaloom
