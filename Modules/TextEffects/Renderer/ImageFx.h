#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaloom::imagefx {

// Memory for pixels. Blocks of a few mebibytes and more are mapped on their own and marked for
// transparent huge pages, so the first write into a frame-sized buffer faults in 2 MiB at a time
// instead of 4 KiB: on the virtual machines measured a fault cost about ten microseconds, and a fresh
// 3840 x 2160 layer took a hundred milliseconds to fault in page by page. Freed ones are kept (up to
// 32 blocks and 96 MiB, the oldest let go first) for the next buffer of their size, which the next
// frame asks for. Smaller blocks come from the heap.
void* allocatePixels(std::size_t bytes);
void freePixels(void* block, std::size_t bytes) noexcept;

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return static_cast<T*>(allocatePixels(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { freePixels(block, count * sizeof(T)); }
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

// A plain 8-bit image: `channels` bytes per pixel, rows packed without padding. With four channels the
// bytes are red, green, blue and alpha with the colour premultiplied by the alpha; with one channel
// it is an alpha mask. Pixels outside the image count as transparent in every filter.
struct Buffer {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t, PixelAllocator<std::uint8_t>> data;

    // A transparent buffer; empty when either side is 0 or less.
    static Buffer make(int width, int height, int channels = 4);

    bool empty() const { return width <= 0 || height <= 0; }
    std::size_t rowBytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(channels); }
    std::uint8_t* pixel(int x, int y) { return data.data() + static_cast<std::size_t>(y) * rowBytes() + x * channels; }
    const std::uint8_t* pixel(int x, int y) const {
        return data.data() + static_cast<std::size_t>(y) * rowBytes() + x * channels;
    }

    friend bool operator==(const Buffer&, const Buffer&) = default;
};

// Grey-level dilation: each channel becomes its maximum over the digital disc x² + y² <= radius²
// around the pixel. Linear in the pixel count, over the part of the image that holds content only.
// Up to a radius of 64 it is exact, and the work per pixel grows with the radius (about 3.4 radius
// vectorised byte operations: radius 40 costs about five times radius 1). Beyond it a one-channel mask
// is grown through its distance transform, whose cost does not depend on the radius: every pixel
// within the radius of the mask's solid part (at least half its highest value) takes that highest
// value, with a pixel-wide antialiased rim, and no pixel loses value. A radius of 0 or below (or NaN)
// is the identity; one that reaches every pixel from every other gives each channel's maximum
// everywhere.
Buffer dilate(const Buffer& image, double radius);

// The band within `halfWidth` pixels on either side of the edge of a one-channel mask's shape (where
// the mask is at least half its highest value), as coverage from 0 to 255: a stroke of the shape's
// outline with round joins, antialiased over a pixel. Pixels outside the image belong to neither
// side, so a shape cut by the image's edge is not outlined along it. Linear in the pixel count,
// whatever the width; a non-positive (or NaN) width gives nothing, as does a mask that is empty.
Buffer outlineBand(const Buffer& mask, double halfWidth);

// Gaussian blur with `sigma` as the standard deviation, made of three box blurs with running sums
// (linear in the pixel count whatever sigma). The result has the size of the input; what falls
// outside is lost and what comes in from outside is transparent. Sigma 0 or below (or NaN) is the
// identity.
Buffer gaussianBlur(const Buffer& image, double sigma);

// The image moved by whole pixels (rounded), right and down for positive values; what moves out is
// lost, what moves in is transparent.
Buffer translated(const Buffer& image, double dx, double dy);

// A solid colour shaped by an alpha mask (or by the alpha of a four-channel image): each pixel gets
// alpha A = opacity x mask alpha and the colour premultiplied by A. Components are 0 to 1 and are
// clamped, as is the opacity; NaN counts as 0.
struct Rgb {
    double red = 1;
    double green = 1;
    double blue = 1;
};
Buffer tint(const Buffer& mask, Rgb colour, double opacity);
// The same into `into`, whose memory is reused when it holds enough.
void tint(const Buffer& mask, Rgb colour, double opacity, Buffer& into);

// Four-channel premultiplied pixels with alpha last composited over others, source over destination,
// with the rounding of Qt's raster engine (its x a / 255 is (t + t / 256 + 128) / 256 for t = x a), so
// a picture composited here matches one Qt drew. `count` pixels; the rows must not overlap.
void compositeOver(std::uint8_t* target, const std::uint8_t* source, std::size_t count);

}  // namespace tessaloom::imagefx
