/*
 * Checks the filters that grow, outline, blur, shift and tint 8-bit images of one or four
 * channels. Expected results come from the geometry of a disc, from a slow reference maximum, from
 * sums that must be kept or lost, and from small pixels worked out by hand. The helpers build the
 * inputs and references, and each filter returns a new Buffer that is read pixel by pixel or
 * compared whole. In four-channel images the last channel is alpha and the colours are
 * premultiplied by it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Modules/TextEffects/Renderer/ImageFx.h"

namespace tessaloom::imagefx {
namespace {

// Reads the last channel, so it serves both kinds of image: index 0 in a mask, index 3 in a
// four-channel image.
std::uint64_t alphaSum(const Buffer& image) {
    std::uint64_t sum = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) sum += image.pixel(x, y)[image.channels - 1];
    }
    return sum;
}

// With an odd size the dot sits in the exact middle, 15 for a size of 31. With an even size it
// lies half a pixel past it, at 8 for 16.
Buffer singleDot(int size, int channels) {
    Buffer image = Buffer::make(size, size, channels);
    std::uint8_t* centre = image.pixel(size / 2, size / 2);
    for (int c = 0; c < channels; ++c) centre[c] = 255;
    return image;
}

TEST(ImageFxDilate, OnePixelGrowsIntoExactlyTheDisc) {
    for (const double radius : {1.0, 2.0, 3.0, 4.5, 7.0, 10.0}) {
        const Buffer grown = dilate(singleDot(31, 1), radius);
        for (int y = 0; y < 31; ++y) {
            for (int x = 0; x < 31; ++x) {
                const double dx = x - 15;
                const double dy = y - 15;
                // A pixel belongs to the disc when its centre lies in or on the circle. For radius
                // 4.5 the limit is 20.25, so offset (4, 2) with 20 is inside and (4, 3) with 25 is
                // not.
                const bool inside = dx * dx + dy * dy <= radius * radius;
                ASSERT_EQ(grown.pixel(x, y)[0], inside ? 255 : 0)
                    << "radius " << radius << " at " << dx << "," << dy;
            }
        }
    }
}

TEST(ImageFxDilate, ALargeRadiusStaysInsideTheDiscAndCoversMostOfIt) {
    const double radius = 40;
    const Buffer grown = dilate(singleDot(101, 1), radius);
    for (int y = 0; y < 101; ++y) {
        for (int x = 0; x < 101; ++x) {
            const double distance = std::hypot(x - 50, y - 50);
            const int value = grown.pixel(x, y)[0];
            // The two checks are one-sided: pixels more than 36 and up to 40 away from the dot may
            // have either value here.
            if (distance > radius) {
                ASSERT_EQ(value, 0) << x << "," << y;
            }
            // The staircase of eight steps reaches within a few pixels of the circle everywhere.
            if (distance <= radius - 4) {
                ASSERT_EQ(value, 255) << x << "," << y;
            }
        }
    }
}

// A size x size mask holding the digital disc x² + y² <= radius² around its centre pixel.
Buffer discAroundTheCentre(int size, double radius) {
    Buffer disc = Buffer::make(size, size, 1);
    // The same pixel that singleDot lights, so a grown dot and this disc can be compared as whole
    // buffers.
    const int centre = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x - centre;
            const double dy = y - centre;
            disc.pixel(x, y)[0] = dx * dx + dy * dy <= radius * radius ? 255 : 0;
        }
    }
    return disc;
}

TEST(ImageFxDilate, LargeRadiiCoverExactlyTheDigitalDisc) {
    for (const double radius : {12.5, 25.0, 33.3, 40.0}) {
        EXPECT_EQ(dilate(singleDot(101, 1), radius), discAroundTheCentre(101, radius)) << "radius " << radius;
    }
}

// The maximum of every channel over the pixels whose centres lie within the disc, the slow way.
Buffer maximumOverDisc(const Buffer& image, double radius) {
    // The search for the maximum relies on the new buffer being zero. The cost grows with pixels
    // times radius squared, about 11 million steps for a 45 x 38 image at radius 40, which is why
    // the images compared with it are small.
    Buffer result = Buffer::make(image.width, image.height, image.channels);
    // Cutting off the fraction loses nothing: at 12.5 a whole offset of 13 is already outside the
    // disc.
    const int reach = static_cast<int>(radius);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    // Neighbours outside the image are skipped, so they add nothing to the
                    // maximum.
                    if (double(dx * dx + dy * dy) > radius * radius || sx < 0 || sy < 0 || sx >= image.width ||
                        sy >= image.height) {
                        continue;
                    }
                    for (int c = 0; c < image.channels; ++c) {
                        result.pixel(x, y)[c] = std::max(result.pixel(x, y)[c], image.pixel(sx, sy)[c]);
                    }
                }
            }
        }
    }
    return result;
}

TEST(ImageFxDilate, RadiiBeyondTheExactRangeFillTheDiscWithAnAntialiasedRim) {
    // Past the exact range the dilation goes through distances: the digital disc is covered at the
    // mask's highest value, nothing lies beyond a pixel outside the circle, and what lay there stays.
    for (const double radius : {64.5, 100.0, 150.3}) {
        Buffer image = singleDot(401, 1);
        // With 200 as the highest value, half of it is 100, which puts the 90 set below under that
        // threshold.
        image.pixel(200, 200)[0] = 200;
        image.pixel(10, 10)[0] = 90;  // fainter than half the highest: kept, not grown
        const Buffer grown = dilate(image, radius);
        for (int y = 0; y < 401; ++y) {
            for (int x = 0; x < 401; ++x) {
                const double distance = std::hypot(x - 200, y - 200);
                const int value = grown.pixel(x, y)[0];
                // Between the radius and one pixel beyond it no value is demanded, since that is
                // where the antialiased rim lies.
                if (distance <= radius) ASSERT_EQ(value, 200) << "radius " << radius << " at " << x << "," << y;
                // The faint pixel is about 269 from the centre, outside even the largest disc, so
                // it needs an exemption from the zero check.
                if (distance >= radius + 1 && !(x == 10 && y == 10)) {
                    ASSERT_EQ(value, 0) << "radius " << radius << " at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(grown.pixel(10, 10)[0], 90);
    }
}

TEST(ImageFxOutlineBand, StrokesBothSidesOfTheEdgeWithRoundCornersOnly) {
    // A 100-pixel square, one touching the image's left edge: the band reaches the half-width on both
    // sides of each edge, the corners are rounded (no pixel beyond the half-width from the square), the
    // square's middle stays empty, and the image's edge is not outlined.
    const double half = 30;
    Buffer square = Buffer::make(300, 300, 1);
    for (int y = 100; y < 200; ++y) {
        // Lights two shapes in the same rows: a strip in columns 0 to 39 and the square in columns
        // 100 to 199.
        for (int x = 0; x < 200; ++x) square.pixel(x, y)[0] = x >= 100 || x < 40 ? 255 : 0;
    }
    const Buffer band = outlineBand(square, half);
    EXPECT_EQ(band.pixel(150, 150)[0], 0) << "the middle is further than the half-width from every edge";
    // The square's top edge runs at 99.5, between two pixel rows. Row 71 is therefore 28.5 away
    // and row 129 is 29.5 away, both within 30, while row 68 is 31.5 away and stays empty.
    EXPECT_EQ(band.pixel(150, 100 - 29)[0], 255) << "outside, within the half-width";
    EXPECT_EQ(band.pixel(150, 100 + 29)[0], 255) << "inside, within the half-width";
    EXPECT_EQ(band.pixel(150, 100 - 32)[0], 0);
    // Corner (199.5, 99.5) of the square: along its diagonal the band ends at the half-width.
    const int along = static_cast<int>(std::floor((half + 1.5) / std::sqrt(2.0)));
    // 31.5 / sqrt(2) is 22.27, so along is 22 and the pixel is (222, 77). It lies 22.5 from the
    // corner on both axes, 31.8 along the diagonal; a square corner would still cover it.
    EXPECT_EQ(band.pixel(199 + along + 1, 100 - along - 1)[0], 0) << "a round corner, not a square one";
    // At 17.5 from the corner on both axes the distance is 24.7, within the half-width.
    EXPECT_EQ(band.pixel(199 + 18, 100 - 18)[0], 255);
    // This pixel is 37.5 from the strip's right edge and close to the image border alone, so a
    // value here could only come from outlining the border.
    EXPECT_EQ(band.pixel(2, 150)[0], 0) << "the image's own edge is not outlined";
    EXPECT_EQ(band.pixel(39 + 20, 150)[0], 255) << "the strip's right edge is";
    // A half-width of zero, below zero or NaN gives an empty band of the same size.
    for (const double none : {0.0, -3.0, std::nan("")}) EXPECT_EQ(outlineBand(square, none), Buffer::make(300, 300, 1));
}

TEST(ImageFxDilate, EqualsTheMaximumOverTheDiscOnScatteredGreyPixels) {
    struct Case {
        int width;
        int height;
        int channels;
        double radius;
    };
    // Small and large radii, wide and tall images, and radii on both sides of the image's diagonal
    // (12 x 7 has a diagonal of 12.53 between its corner pixels).
    const Case cases[] = {{29, 21, 1, 0.7},  {29, 21, 4, 1.5},  {29, 21, 1, 3.2}, {31, 27, 4, 6.3},
                          {31, 27, 1, 9.9},  {40, 9, 1, 17.5},  {9, 40, 4, 25},   {45, 38, 1, 40},
                          {12, 7, 1, 12.5},  {12, 7, 4, 12.6}};
    // A fixed seed makes each run draw the same pixels, so a failure can be repeated. The unsigned
    // arithmetic wraps at 32 bits by definition, and the top eight bits are used because the low
    // bits of such a generator repeat quickly.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 24;
    };
    for (const Case& c : cases) {
        Buffer image = Buffer::make(c.width, c.height, c.channels);
        // About one byte in nine gets a drawn value and the rest are 0. With sparse bright pixels
        // the shape of the disc shows in the result; a dense image would hide errors at its rim.
        for (auto& byte : image.data) byte = next() % 9 == 0 ? static_cast<std::uint8_t>(next()) : 0;
        EXPECT_EQ(dilate(image, c.radius), maximumOverDisc(image, c.radius))
            << c.width << "x" << c.height << "x" << c.channels << " radius " << c.radius;
    }
}

TEST(ImageFxDilate, TakesTheMaximumPerChannelAndHandlesTheEdges) {
    Buffer image = Buffer::make(5, 1, 4);
    const std::uint8_t low[4] = {10, 20, 30, 40};
    const std::uint8_t high[4] = {90, 80, 70, 100};
    std::copy(low, low + 4, image.pixel(0, 0));
    std::copy(high, high + 4, image.pixel(4, 0));
    const Buffer grown = dilate(image, 1);
    // Radius 1 reaches the direct neighbours alone, so the middle pixel, two away from both ends,
    // stays zero.
    const std::vector<std::vector<int>> expected{
        {10, 20, 30, 40}, {10, 20, 30, 40}, {0, 0, 0, 0}, {90, 80, 70, 100}, {90, 80, 70, 100}};
    for (int x = 0; x < 5; ++x) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(grown.pixel(x, 0)[c], expected[x][c]) << x << "/" << c;
    }
}

TEST(ImageFxBlur, KeepsTheAlphaSumAwayFromTheEdgesAndSpreads) {
    Buffer image = Buffer::make(80, 80, 4);
    for (int y = 38; y < 42; ++y) {
        for (int x = 38; x < 42; ++x) std::fill(image.pixel(x, y), image.pixel(x, y) + 4, std::uint8_t{200});
    }
    for (const double sigma : {1.0, 3.0, 6.0}) {
        const Buffer blurred = gaussianBlur(image, sigma);
        const double before = double(alphaSum(image));
        // The 4 x 4 square sums to 16 * 200 = 3200, so rounding may shift the total by 32 at most.
        // The square is 38 pixels from the nearest border, more than six times the largest sigma,
        // so hardly anything is lost there.
        EXPECT_NEAR(double(alphaSum(blurred)), before, before * 0.01) << sigma;
        EXPECT_LT(blurred.pixel(41, 40)[3], 200) << sigma;  // the edge of the square softens
        EXPECT_GT(blurred.pixel(41 + int(sigma), 40)[3], 0) << sigma;  // one sigma beyond the edge
        // This corner pixel is 36 columns and 36 rows from the square, six sigmas at the widest
        // blur, where the weight rounds to nothing.
        EXPECT_EQ(blurred.pixel(2, 2)[3], 0) << sigma;
        // Still premultiplied: no colour above its alpha.
        EXPECT_LE(blurred.pixel(45, 40)[0], blurred.pixel(45, 40)[3]) << sigma;
    }
}

TEST(ImageFxBlur, BlurringAMaskThenTintingItMatchesBlurringTheTintedImage) {
    // The renderer blurs one-channel masks and tints them afterwards; this holds only within rounding.
    Buffer mask = Buffer::make(60, 40, 1);
    for (int y = 12; y < 28; ++y) {
        // The pattern jumps between neighbours and wraps at 256, so the blur has many different
        // values to round.
        for (int x = 10; x < 50; ++x) mask.pixel(x, y)[0] = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
    }
    const Rgb colour{1.0, 0.5, 0.2};
    for (const double sigma : {0.8, 2.5, 7.0}) {
        const Buffer maskFirst = tint(gaussianBlur(mask, sigma), colour, 0.8);
        const Buffer colourFirst = gaussianBlur(tint(mask, colour, 0.8), sigma);
        int worst = 0;
        for (std::size_t k = 0; k < maskFirst.data.size(); ++k) {
            worst = std::max(worst, std::abs(int(maskFirst.data[k]) - int(colourFirst.data[k])));
        }
        // The two routes round to whole bytes at different stages, so a difference of up to 2 is
        // accepted instead of equality.
        EXPECT_LE(worst, 2) << sigma;
    }
}

TEST(ImageFxBlur, LosesWhatSpreadsBeyondTheFrame) {
    Buffer image = Buffer::make(20, 20, 1);
    for (int y = 0; y < 20; ++y) image.pixel(0, y)[0] = 255;
    const Buffer blurred = gaussianBlur(image, 4);
    // With the lit column on the border, nearly half of its blur falls outside the frame. The
    // limit of three quarters leaves room for rounding, yet fails a blur that folds the lost part
    // back in.
    EXPECT_LT(alphaSum(blurred), alphaSum(image) * 3 / 4);
    EXPECT_EQ(blurred.width, 20);
    EXPECT_EQ(blurred.height, 20);
}

TEST(ImageFxFilters, ZeroNegativeOrNonFiniteRadiiAreTheIdentityAndEmptyStaysEmpty) {
    Buffer image = singleDot(9, 4);
    // An alpha value off the centre, with no colour beside it, makes the image asymmetric, so a
    // shifted or mirrored copy would not pass as identical.
    image.pixel(1, 2)[3] = 77;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const double radius : {0.0, -3.0, nan, -infinity, 0.4}) {
        EXPECT_EQ(dilate(image, radius), image) << radius;
        // At 0.4 a dilation reaches no neighbour, since the nearest centre is 1 away. A Gaussian
        // that narrow may still spread, so no identity is asked of the blur.
        if (radius != 0.4) {
            EXPECT_EQ(gaussianBlur(image, radius), image) << radius;
        }
    }
    // Offsets that are NaN or infinite count as no shift.
    EXPECT_EQ(translated(image, nan, infinity), translated(image, 0, 0));
    const Buffer empty;
    EXPECT_TRUE(dilate(empty, 5).empty());
    EXPECT_TRUE(gaussianBlur(empty, 5).empty());
    EXPECT_TRUE(tint(empty, {}, 1).empty());
    EXPECT_TRUE(translated(empty, 3, 3).empty());
}

TEST(ImageFxFilters, RadiiFarBeyondTheImageStayBounded) {
    const Buffer image = singleDot(16, 1);
    // The radius is far beyond the range of int, yet the result must simply be the image filled to
    // its corners.
    const Buffer grown = dilate(image, 1e12);
    EXPECT_EQ(grown.pixel(0, 0)[0], 255);
    EXPECT_EQ(grown.pixel(15, 15)[0], 255);
    const Buffer blurred = gaussianBlur(image, 1e12);
    EXPECT_EQ(blurred.width, 16);
}

TEST(ImageFxTranslate, MovesByRoundedWholePixels) {
    Buffer image = Buffer::make(6, 4, 1);
    image.pixel(1, 1)[0] = 9;
    // Rounds to the nearest pixel: 2.4 and 1.6 both become 2, so (1, 1) lands on (3, 3). The sum
    // of 9 below shows that the value was neither copied nor split.
    const Buffer moved = translated(image, 2.4, 1.6);
    EXPECT_EQ(moved.pixel(3, 3)[0], 9);
    EXPECT_EQ(alphaSum(moved), 9U);
    // -1.6 becomes -2 and takes column 1 to -1, outside the image. Cutting off the fraction would
    // give -1 and leave the pixel visible in column 0.
    EXPECT_EQ(alphaSum(translated(image, -1.6, 0)), 0U) << "moved out to the left";
    EXPECT_EQ(alphaSum(translated(image, 100, 0)), 0U);
}

TEST(ImageFxTint, GivesTheColourAtOpacityTimesMaskAlphaAsValidPremultipliedPixels) {
    Buffer mask = Buffer::make(3, 1, 1);
    mask.pixel(0, 0)[0] = 255;
    mask.pixel(1, 0)[0] = 128;
    mask.pixel(2, 0)[0] = 0;

    const Buffer full = tint(mask, {1.0, 0.5, 0.2}, 1.0);
    // Colour times alpha, rounded: 0.5 * 255 = 127.5 gives 128, and 0.2 * 255 gives 51.
    EXPECT_EQ(std::vector<int>(full.pixel(0, 0), full.pixel(0, 0) + 4), (std::vector<int>{255, 128, 51, 255}));
    EXPECT_EQ(std::vector<int>(full.pixel(2, 0), full.pixel(2, 0) + 4), (std::vector<int>{0, 0, 0, 0}));

    const Buffer half = tint(mask, {1.0, 1.0, 1.0}, 0.5);
    EXPECT_EQ(half.pixel(1, 0)[3], 64);
    // White at alpha 64 is 64 in every colour: never more than the alpha.
    EXPECT_EQ(half.pixel(1, 0)[0], 64);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN opacity counts as 0, so nothing is drawn whatever the colour.
    const Buffer none = tint(mask, {nan, 2.0, -1.0}, nan);
    EXPECT_EQ(alphaSum(none), 0U);
    // Opacity 3 is limited to 1. Among the colours NaN and -1 become 0 and 2 becomes 1, which
    // keeps each of them at or below the alpha.
    const Buffer clamped = tint(mask, {nan, 2.0, -1.0}, 3.0);
    EXPECT_EQ(std::vector<int>(clamped.pixel(0, 0), clamped.pixel(0, 0) + 4), (std::vector<int>{0, 255, 0, 255}));
}

}  // namespace
}  // namespace tessaloom::imagefx
