#include "Modules/TextEffects/Renderer/ImageFx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>

namespace tessaloom::imagefx {

namespace {

// A filter radius as a count of pixels: NaN, infinities and anything at or below 0 give 0, and a
// radius is never larger than the image needs (beyond its longest side every window covers it all).
double usableRadius(double radius, const Buffer& image) {
    if (!std::isfinite(radius) || radius <= 0) return 0;
    return std::min(radius, static_cast<double>(std::max(image.width, image.height)) * 2.0 + 2.0);
}

// Running maxima (van Herk / Gil-Werman) along each row over [x - half, x + half], three comparisons a
// pixel whatever the window.
void maxAlongRows(const Buffer& source, Buffer& target, int half) {
    const int n = source.width;
    const int ch = source.channels;
    half = std::min(half, n);
    const int window = 2 * half + 1;
    const int padded = n + 2 * half;
    std::vector<std::uint8_t> forward(static_cast<std::size_t>(padded) * ch);
    std::vector<std::uint8_t> backward(forward.size());
    std::vector<std::uint8_t> line(forward.size(), 0);
    const std::size_t offset = static_cast<std::size_t>(2 * half) * ch;
    for (int y = 0; y < source.height; ++y) {
        std::memcpy(line.data() + static_cast<std::size_t>(half) * ch, source.pixel(0, y), source.rowBytes());
        for (int blockStart = 0; blockStart < padded; blockStart += window) {
            const std::size_t first = static_cast<std::size_t>(blockStart) * ch;
            const std::size_t last = static_cast<std::size_t>(std::min(blockStart + window, padded)) * ch;  // exclusive
            for (std::size_t k = first; k < last; ++k) {
                forward[k] = k < first + ch ? line[k] : std::max(forward[k - ch], line[k]);
            }
            for (std::size_t k = last; k-- > first;) {
                backward[k] = k + ch >= last ? line[k] : std::max(backward[k + ch], line[k]);
            }
        }
        std::uint8_t* out = target.pixel(0, y);
        const std::size_t row = source.rowBytes();
        for (std::size_t k = 0; k < row; ++k) out[k] = std::max(backward[k], forward[k + offset]);
    }
}

// The same down each column, done a whole row at a time so memory is read in order.
void maxAlongColumns(const Buffer& source, Buffer& target, int half) {
    const int n = source.height;
    half = std::min(half, n);
    const int window = 2 * half + 1;
    const int padded = n + 2 * half;
    const std::size_t row = source.rowBytes();
    std::vector<std::uint8_t> forward(static_cast<std::size_t>(padded) * row);
    std::vector<std::uint8_t> backward(forward.size());
    const auto lineRow = [&](int i) -> const std::uint8_t* {
        const int y = i - half;
        return (y >= 0 && y < n) ? source.pixel(0, y) : nullptr;
    };
    for (int i = 0; i < padded; ++i) {
        std::uint8_t* f = forward.data() + static_cast<std::size_t>(i) * row;
        const std::uint8_t* in = lineRow(i);
        if (i % window == 0) {
            if (in) std::memcpy(f, in, row); else std::memset(f, 0, row);
        } else {
            const std::uint8_t* previous = f - row;
            if (in) {
                for (std::size_t k = 0; k < row; ++k) f[k] = std::max(previous[k], in[k]);
            } else {
                std::memcpy(f, previous, row);
            }
        }
    }
    for (int i = padded - 1; i >= 0; --i) {
        std::uint8_t* b = backward.data() + static_cast<std::size_t>(i) * row;
        const std::uint8_t* in = lineRow(i);
        const bool blockEnd = (i % window == window - 1) || i == padded - 1;
        if (blockEnd) {
            if (in) std::memcpy(b, in, row); else std::memset(b, 0, row);
        } else {
            const std::uint8_t* next = b + row;
            if (in) {
                for (std::size_t k = 0; k < row; ++k) b[k] = std::max(next[k], in[k]);
            } else {
                std::memcpy(b, next, row);
            }
        }
    }
    for (int y = 0; y < n; ++y) {
        const std::uint8_t* b = backward.data() + static_cast<std::size_t>(y) * row;
        const std::uint8_t* f = forward.data() + static_cast<std::size_t>(y + 2 * half) * row;
        std::uint8_t* out = target.pixel(0, y);
        for (std::size_t k = 0; k < row; ++k) out[k] = std::max(b[k], f[k]);
    }
}

struct DiscStep {
    int halfWidth;
    int halfHeight;
};

// The outer corners of the digital disc x² + y² <= r² in one quadrant; the union of the rectangles
// they span is the disc.
std::vector<DiscStep> discSteps(double radius) {
    const int rows = static_cast<int>(std::floor(radius));
    std::vector<DiscStep> corners;
    const auto halfWidthAt = [radius](int dy) {
        return static_cast<int>(std::floor(std::sqrt(std::max(0.0, radius * radius - double(dy) * dy))));
    };
    for (int dy = 0; dy <= rows; ++dy) {
        if (dy == rows || halfWidthAt(dy + 1) < halfWidthAt(dy)) corners.push_back({halfWidthAt(dy), dy});
    }
    if (static_cast<int>(corners.size()) <= kMaxDiscSteps) return corners;
    std::vector<DiscStep> chosen;
    const double stride = double(corners.size() - 1) / (kMaxDiscSteps - 1);
    for (int i = 0; i < kMaxDiscSteps; ++i) {
        chosen.push_back(corners[static_cast<std::size_t>(std::lround(i * stride))]);
    }
    return chosen;
}

// Sizes of three box filters whose succession approximates a Gaussian of `sigma`.
std::array<int, 3> boxRadiiForGauss(double sigma) {
    constexpr int n = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double idealCount =
        (12.0 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4.0);
    const long count = std::lround(idealCount);
    std::array<int, 3> radii{};
    for (int i = 0; i < n; ++i) radii[static_cast<std::size_t>(i)] = ((i < count ? lower : upper) - 1) / 2;
    return radii;
}

// A fixed-point reciprocal, so a box average is one multiply and a shift, rounded to nearest.
struct Divider {
    std::uint64_t multiplier;
    explicit Divider(int divisor) : multiplier(((std::uint64_t{1} << 32) + divisor / 2) / divisor) {}
    std::uint8_t operator()(std::uint64_t sum) const {
        return static_cast<std::uint8_t>(std::min<std::uint64_t>(255, (sum * multiplier + (std::uint64_t{1} << 31)) >> 32));
    }
};

// One box pass along each row with a running sum per channel; the channel count is a template
// argument so the inner loop unrolls.
template <int Channels>
void boxAlongRowsOf(const Buffer& source, Buffer& target, int half) {
    const int n = source.width;
    const Divider divide(2 * half + 1);
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* in = source.pixel(0, y);
        std::uint8_t* out = target.pixel(0, y);
        std::array<std::uint32_t, Channels> sums{};
        for (int x = 0; x < std::min(half, n); ++x) {
            for (int c = 0; c < Channels; ++c) sums[c] += in[x * Channels + c];
        }
        const int enterEnd = n - half;  // below this x, the pixel half a window ahead enters
        for (int x = 0; x < n; ++x) {
            if (x < enterEnd) {
                for (int c = 0; c < Channels; ++c) sums[c] += in[(x + half) * Channels + c];
            }
            for (int c = 0; c < Channels; ++c) out[x * Channels + c] = divide(sums[c]);
            if (x >= half) {  // the window's first pixel leaves before the next x
                for (int c = 0; c < Channels; ++c) sums[c] -= in[(x - half) * Channels + c];
            }
        }
    }
}

void boxAlongRows(const Buffer& source, Buffer& target, int half) {
    if (source.channels == 4) {
        boxAlongRowsOf<4>(source, target, half);
    } else if (source.channels == 1) {
        boxAlongRowsOf<1>(source, target, half);
    } else {
        // Any other layout: one channel at a time through a single-channel copy.
        for (int c = 0; c < source.channels; ++c) {
            Buffer plane = Buffer::make(source.width, source.height, 1);
            for (std::size_t i = 0; i < plane.data.size(); ++i) plane.data[i] = source.data[i * source.channels + c];
            Buffer blurred = plane;
            boxAlongRowsOf<1>(plane, blurred, half);
            for (std::size_t i = 0; i < plane.data.size(); ++i) target.data[i * source.channels + c] = blurred.data[i];
        }
    }
}

void boxAlongColumns(const Buffer& source, Buffer& target, int half) {
    const int n = source.height;
    const std::size_t row = source.rowBytes();
    const Divider divide(2 * half + 1);
    std::vector<std::uint32_t> sums(row, 0);
    for (int y = 0; y < std::min(half, n); ++y) {
        const std::uint8_t* in = source.pixel(0, y);
        for (std::size_t k = 0; k < row; ++k) sums[k] += in[k];
    }
    for (int y = 0; y < n; ++y) {
        if (y + half < n) {
            const std::uint8_t* in = source.pixel(0, y + half);
            for (std::size_t k = 0; k < row; ++k) sums[k] += in[k];
        }
        if (y - half - 1 >= 0) {
            const std::uint8_t* in = source.pixel(0, y - half - 1);
            for (std::size_t k = 0; k < row; ++k) sums[k] -= in[k];
        }
        std::uint8_t* out = target.pixel(0, y);
        for (std::size_t k = 0; k < row; ++k) out[k] = divide(sums[k]);
    }
}

double unitOrZero(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0; }

// The smallest rectangle holding every non-zero byte, grown by `reach` pixels and clipped to the
// image; none for an all-zero image. Filters work inside it only: outside, every input is zero and so
// is every output, and the frame's own edges stay where they were.
struct Region {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive
};

std::optional<Region> contentRegion(const Buffer& image, int reach) {
    Region region{image.width, image.height, 0, 0};
    const std::size_t row = image.rowBytes();
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* bytes = image.pixel(0, y);
        const std::uint8_t* firstSet = std::find_if(bytes, bytes + row, [](std::uint8_t b) { return b != 0; });
        if (firstSet == bytes + row) continue;
        const std::uint8_t* lastSet = std::find_if(std::make_reverse_iterator(bytes + row),
                                                   std::make_reverse_iterator(firstSet),
                                                   [](std::uint8_t b) { return b != 0; }).base() - 1;
        region.top = std::min(region.top, y);
        region.bottom = y + 1;
        region.left = std::min(region.left, int((firstSet - bytes) / image.channels));
        region.right = std::max(region.right, int((lastSet - bytes) / image.channels) + 1);
    }
    if (region.bottom == 0) return std::nullopt;
    region.left = std::max(0, region.left - reach);
    region.top = std::max(0, region.top - reach);
    region.right = std::min(image.width, region.right + reach);
    region.bottom = std::min(image.height, region.bottom + reach);
    return region;
}

Buffer cropped(const Buffer& image, const Region& region) {
    Buffer part = Buffer::make(region.right - region.left, region.bottom - region.top, image.channels);
    for (int y = 0; y < part.height; ++y) {
        std::memcpy(part.pixel(0, y), image.pixel(region.left, region.top + y), part.rowBytes());
    }
    return part;
}

// `filter` applied to the content of `image` only, the rest of the result transparent.
template <class Filter>
Buffer onContent(const Buffer& image, int reach, Filter filter) {
    const auto region = contentRegion(image, reach);
    if (!region) return image;
    if (region->left == 0 && region->top == 0 && region->right == image.width && region->bottom == image.height) {
        return filter(image);
    }
    const Buffer part = filter(cropped(image, *region));
    Buffer result = Buffer::make(image.width, image.height, image.channels);
    for (int y = 0; y < part.height; ++y) {
        std::memcpy(result.pixel(region->left, region->top + y), part.pixel(0, y), part.rowBytes());
    }
    return result;
}

}  // namespace

Buffer Buffer::make(int width, int height, int channels) {
    Buffer buffer;
    if (width <= 0 || height <= 0) return buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.channels = channels;
    buffer.data.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels, 0);
    return buffer;
}

namespace {

Buffer dilateEverywhere(const Buffer& image, double radius) {
    Buffer result = Buffer::make(image.width, image.height, image.channels);
    Buffer across = result;
    Buffer rectangle = result;
    int lastHalfWidth = -1;
    for (const DiscStep step : discSteps(radius)) {
        if (step.halfWidth != lastHalfWidth) {
            maxAlongRows(image, across, step.halfWidth);
            lastHalfWidth = step.halfWidth;
        }
        maxAlongColumns(across, rectangle, step.halfHeight);
        for (std::size_t k = 0; k < result.data.size(); ++k) result.data[k] = std::max(result.data[k], rectangle.data[k]);
    }
    return result;
}

Buffer blurEverywhere(const Buffer& image, double sigma) {
    Buffer current = image;
    Buffer scratch = Buffer::make(image.width, image.height, image.channels);
    for (const int half : boxRadiiForGauss(sigma)) {
        if (half <= 0) continue;
        boxAlongRows(current, scratch, half);
        boxAlongColumns(scratch, current, half);
    }
    return current;
}

}  // namespace

Buffer dilate(const Buffer& image, double radius) {
    radius = usableRadius(radius, image);
    if (image.empty() || radius < 1) return image;
    const int reach = static_cast<int>(std::min(std::ceil(radius), double(std::max(image.width, image.height))));
    return onContent(image, reach, [radius](const Buffer& part) { return dilateEverywhere(part, radius); });
}

Buffer gaussianBlur(const Buffer& image, double sigma) {
    sigma = usableRadius(sigma, image);
    if (image.empty() || sigma <= 0) return image;
    int reach = 0;
    for (const int half : boxRadiiForGauss(sigma)) reach += std::max(0, half);
    reach = std::min(reach, std::max(image.width, image.height));
    return onContent(image, reach, [sigma](const Buffer& part) { return blurEverywhere(part, sigma); });
}

Buffer translated(const Buffer& image, double dx, double dy) {
    if (image.empty()) return image;
    const double limitX = image.width;
    const double limitY = image.height;
    const int moveX = std::isfinite(dx) ? static_cast<int>(std::lround(std::clamp(dx, -limitX, limitX))) : 0;
    const int moveY = std::isfinite(dy) ? static_cast<int>(std::lround(std::clamp(dy, -limitY, limitY))) : 0;
    if (moveX == 0 && moveY == 0) return image;
    Buffer result = Buffer::make(image.width, image.height, image.channels);
    const int firstX = std::max(0, moveX);
    const int lastX = std::min(image.width, image.width + moveX);  // exclusive
    if (lastX <= firstX) return result;
    for (int y = std::max(0, moveY); y < std::min(image.height, image.height + moveY); ++y) {
        std::memcpy(result.pixel(firstX, y), image.pixel(firstX - moveX, y - moveY),
                    static_cast<std::size_t>(lastX - firstX) * image.channels);
    }
    return result;
}

Buffer tint(const Buffer& mask, Rgb colour, double opacity) {
    Buffer result = Buffer::make(mask.width, mask.height, 4);
    if (mask.empty()) return result;
    const double alphaScale = unitOrZero(opacity);
    const std::array<double, 3> rgb{unitOrZero(colour.red), unitOrZero(colour.green), unitOrZero(colour.blue)};
    // One table per possible mask value: each pixel is then four look-ups.
    std::array<std::array<std::uint8_t, 4>, 256> table{};
    for (int a = 0; a < 256; ++a) {
        const double alpha = std::round(alphaScale * a);
        for (std::size_t c = 0; c < 3; ++c) table[static_cast<std::size_t>(a)][c] = static_cast<std::uint8_t>(std::round(rgb[c] * alpha));
        table[static_cast<std::size_t>(a)][3] = static_cast<std::uint8_t>(alpha);
    }
    const int alphaChannel = mask.channels == 4 ? 3 : 0;
    const std::size_t pixels = static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height);
    for (std::size_t i = 0; i < pixels; ++i) {
        const auto& entry = table[mask.data[i * mask.channels + alphaChannel]];
        std::memcpy(result.data.data() + i * 4, entry.data(), 4);
    }
    return result;
}

}  // namespace tessaloom::imagefx
