#include "Modules/TextEffects/Renderer/ImageFx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include <mutex>
#include <new>
#include <utility>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessaloom::imagefx {

namespace {

// A filter radius as a count of pixels: NaN, infinities and anything at or below 0 give 0, and a
// radius is never larger than the image needs (beyond its longest side every window covers it all).
double usableRadius(double radius, const Buffer& image) {
    if (!std::isfinite(radius) || radius <= 0) return 0;
    return std::min(radius, static_cast<double>(std::max(image.width, image.height)) * 2.0 + 2.0);
}

// Byte-wise maxima of whole rows: the dilation is made of these loops only. They work on sixteen
// bytes at a time through the compiler's vector types, because optimised builds at -O2 do not
// vectorise loops whose length is unknown. The target never overlaps a source.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

inline Bytes16 load16(const std::uint8_t* at) {
    Bytes16 value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

inline void store16(std::uint8_t* at, Bytes16 value) { std::memcpy(at, &value, sizeof value); }

inline Bytes16 max16(Bytes16 a, Bytes16 b) { return a > b ? a : b; }

void maxInto(std::uint8_t* __restrict target, const std::uint8_t* __restrict source, std::size_t count) {
    std::size_t k = 0;
    for (; k + 16 <= count; k += 16) store16(target + k, max16(load16(target + k), load16(source + k)));
    for (; k < count; ++k) target[k] = std::max(target[k], source[k]);
}

void maxOfTwo(std::uint8_t* __restrict target, const std::uint8_t* first, const std::uint8_t* second,
              std::size_t count) {
    std::size_t k = 0;
    for (; k + 16 <= count; k += 16) store16(target + k, max16(load16(first + k), load16(second + k)));
    for (; k < count; ++k) target[k] = std::max(first[k], second[k]);
}

// The largest power of two not above `window` (at least 1).
int largestSpanWithin(int window) {
    int span = 1;
    while (span <= window / 2) span *= 2;
    return span;
}

// Each row's maximum over [x - half, x + half], pixels outside counting as 0, in place. Built by
// doubling: after j passes every byte holds the maximum of 2^j neighbours, and two overlapping runs of
// that length cover the window, so a window of w pixels costs log2(w) + 1 passes over the row.
void widenAlongRows(Buffer& image, int half) {
    half = std::min(half, image.width - 1);  // a wider window sees the whole row from every pixel
    if (half <= 0) return;
    const std::size_t ch = static_cast<std::size_t>(image.channels);
    const int window = 2 * half + 1;
    const int span = largestSpanWithin(window);
    const std::size_t row = image.rowBytes();
    const std::size_t pad = static_cast<std::size_t>(half) * ch;
    // The row between `half` zero pixels on each side; the doubling also reads up to a span beyond.
    const std::size_t used = row + 2 * pad;
    std::vector<std::uint8_t> current(used + static_cast<std::size_t>(span) * ch, 0);
    std::vector<std::uint8_t> next(current.size(), 0);
    for (int y = 0; y < image.height; ++y) {
        std::fill_n(current.begin(), pad, std::uint8_t{0});
        std::memcpy(current.data() + pad, image.pixel(0, y), row);
        std::fill_n(current.begin() + static_cast<std::ptrdiff_t>(pad + row), pad, std::uint8_t{0});
        for (std::size_t step = 1; step < static_cast<std::size_t>(span); step *= 2) {
            maxOfTwo(next.data(), current.data(), current.data() + step * ch, used);
            current.swap(next);
        }
        maxOfTwo(image.pixel(0, y), current.data(), current.data() + static_cast<std::size_t>(window - span) * ch,
                 row);
    }
}

// Row by row, the maximum of `target` and the rows of `source` from `first` to `last` rows further
// down (negative: up); rows outside `source` count as 0.
void maxWithRows(Buffer& target, const Buffer& source, int first, int last) {
    const std::size_t row = source.rowBytes();
    for (int y = 0; y < target.height; ++y) {
        const int from = std::max(0, y + first);
        const int to = std::min(source.height - 1, y + last);
        for (int other = from; other <= to; ++other) maxInto(target.pixel(0, y), source.pixel(0, other), row);
    }
}

// The maxima of `count` successive rows of `image` (rows outside count as 0): row i of the result holds
// the maximum of image rows i - count + 1 to i, for i from 0 to height + count - 2, so the run starting
// at row y (y may be negative) is result row y + count - 1. Doubling down the rows, as along them.
Buffer maxOfRowRuns(const Buffer& image, int count) {
    const int rows = image.height + count - 1;
    const std::size_t row = image.rowBytes();
    Buffer current = Buffer::make(image.width, rows, image.channels);
    std::memcpy(current.data.data(), image.data.data(), image.data.size());
    Buffer next = Buffer::make(image.width, rows, image.channels);
    const auto combine = [&](int back) {
        for (int i = 0; i < rows; ++i) {
            if (i >= back) {
                maxOfTwo(next.pixel(0, i), current.pixel(0, i), current.pixel(0, i - back), row);
            } else {
                std::memcpy(next.pixel(0, i), current.pixel(0, i), row);
            }
        }
        std::swap(current, next);
    };
    const int span = largestSpanWithin(count);
    for (int step = 1; step < span; step *= 2) combine(step);
    if (count > span) combine(count - span);
    return current;
}

// Half the width of the digital disc x² + y² <= r² in row dy: the largest w with w² + dy² <= r², the
// square root's rounding checked both ways.
int discHalfWidth(double radius, int dy) {
    const double limit = radius * radius;
    const double dy2 = double(dy) * dy;
    int w = static_cast<int>(std::floor(std::sqrt(std::max(0.0, limit - dy2))));
    while (double(w + 1) * (w + 1) + dy2 <= limit) ++w;
    while (w > 0 && double(w) * w + dy2 > limit) --w;
    return w;
}

// Rows of the disc sharing one half-width: dy from `nearest` to `farthest` on both sides of the centre
// (the middle band has nearest 0 and is one run from -farthest to farthest).
struct DiscBand {
    int halfWidth;
    int nearest;
    int farthest;
};

// The disc's bands, narrowest (farthest from the centre) first, for an image of `height` rows: rows
// farther than that never reach it.
std::vector<DiscBand> discBands(double radius, int height) {
    const int rows = std::min(static_cast<int>(std::floor(radius)), height - 1);
    std::vector<DiscBand> bands;
    for (int dy = rows; dy >= 0; --dy) {
        const int w = discHalfWidth(radius, dy);
        if (!bands.empty() && bands.back().halfWidth == w) {
            bands.back().nearest = dy;
        } else {
            bands.push_back({w, dy, dy});
        }
    }
    return bands;
}

// Bands of at least this many rows per side are folded into one running maximum down the columns
// first (a few passes whatever their length) instead of being merged row by row.
constexpr int kRowsWorthAColumnRun = 4;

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

// Box averages rounded to the nearest byte: target[k] = round((upper[k] - lower[k]) / divisor), the
// lower sums absent for 0. On x86 sixteen at a time in single precision, which rounds exactly while a
// quotient's distance from a half (at least 1 / (2 divisor) for an odd divisor) stays well above the
// float error (about 3e-5 at 255); wider windows take the double-precision path.
constexpr int kLargestFloatDivisor = 4095;

void divideDifferences(std::uint8_t* target, const std::uint32_t* upper, const std::uint32_t* lower,
                       std::size_t count, int divisor) {
    std::size_t k = 0;
#if defined(__SSE2__)
    if (divisor <= kLargestFloatDivisor) {
        const __m128 inverse = _mm_set1_ps(1.0f / float(divisor));
        const auto quarter = [&](std::size_t at) {
            __m128i sums = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + at));
            if (lower) sums = _mm_sub_epi32(sums, _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + at)));
            // Rounds to nearest; a tie cannot occur with an odd divisor.
            return _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(sums), inverse));
        };
        for (; k + 16 <= count; k += 16) {
            const __m128i low = _mm_packs_epi32(quarter(k), quarter(k + 4));
            const __m128i high = _mm_packs_epi32(quarter(k + 8), quarter(k + 12));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + k), _mm_packus_epi16(low, high));
        }
    }
#endif
    for (; k < count; ++k) {
        const double sum = double(upper[k]) - (lower ? double(lower[k]) : 0.0);
        target[k] = static_cast<std::uint8_t>(std::clamp(std::floor(sum / divisor + 0.5), 0.0, 255.0));
    }
}

// sums[k] += bytes[k] (or -=), sixteen at a time on x86.
template <bool Add>
void accumulate(std::uint32_t* __restrict sums, const std::uint8_t* __restrict bytes, std::size_t count) {
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; k + 16 <= count; k += 16) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
        const __m128i words[2] = {_mm_unpacklo_epi8(in, zero), _mm_unpackhi_epi8(in, zero)};
        for (int part = 0; part < 4; ++part) {
            const __m128i widened = part % 2 == 0 ? _mm_unpacklo_epi16(words[part / 2], zero)
                                                  : _mm_unpackhi_epi16(words[part / 2], zero);
            auto* slot = reinterpret_cast<__m128i*>(sums + k + 4 * part);
            const __m128i current = _mm_loadu_si128(slot);
            _mm_storeu_si128(slot, Add ? _mm_add_epi32(current, widened) : _mm_sub_epi32(current, widened));
        }
    }
#endif
    for (; k < count; ++k) sums[k] = Add ? sums[k] + bytes[k] : sums[k] - bytes[k];
}

// The running sums of each channel along a row of `pixels` pixels, starting from 0. The sums stay in
// registers: read back from `sums`, each would wait for the store before it.
template <int Channels>
void runningSumsOf(std::uint32_t* __restrict sums, const std::uint8_t* __restrict bytes, std::size_t pixels) {
    std::array<std::uint32_t, Channels> running{};
    for (std::size_t x = 0; x < pixels; ++x) {
        for (std::size_t c = 0; c < Channels; ++c) {
            running[c] += bytes[x * Channels + c];
            sums[x * Channels + c] = running[c];
        }
    }
}

void runningSums(std::uint32_t* sums, const std::uint8_t* bytes, std::size_t pixels, std::size_t channels) {
    if (channels == 1) return runningSumsOf<1>(sums, bytes, pixels);
    if (channels == 4) return runningSumsOf<4>(sums, bytes, pixels);
    for (std::size_t k = 0; k < pixels * channels; ++k) sums[k] = (k >= channels ? sums[k - channels] : 0) + bytes[k];
}

// One box pass along each row: running sums per channel from a prefix sum over the row with `half`
// pixels of zeros on either side, whose differences a window apart are the window's sums.
void boxAlongRows(const Buffer& source, Buffer& target, int half) {
    const std::size_t ch = static_cast<std::size_t>(source.channels);
    const std::size_t row = source.rowBytes();
    const int window = 2 * half + 1;
    const std::size_t lead = static_cast<std::size_t>(window) * ch;
    // prefix[(i + 1) ch + c] is the sum of channel c over padded pixels 0 to i; padded pixel i is image
    // pixel i - half.
    std::vector<std::uint32_t> prefix(row + lead + ch, 0);
    const std::size_t imageStart = (static_cast<std::size_t>(half) + 1) * ch;  // first image byte's slot
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* in = source.pixel(0, y);
        for (std::size_t k = ch; k < imageStart; ++k) prefix[k] = 0;
        runningSums(prefix.data() + imageStart, in, static_cast<std::size_t>(source.width), ch);
        for (std::size_t k = imageStart + row; k < prefix.size(); ++k) prefix[k] = prefix[k - ch];
        // Output pixel x covers padded pixels x to x + 2 half.
        divideDifferences(target.pixel(0, y), prefix.data() + lead, prefix.data(), row, window);
    }
}

void boxAlongColumns(const Buffer& source, Buffer& target, int half) {
    const int n = source.height;
    const std::size_t row = source.rowBytes();
    std::vector<std::uint32_t> sums(row, 0);
    for (int y = 0; y < std::min(half, n); ++y) accumulate<true>(sums.data(), source.pixel(0, y), row);
    for (int y = 0; y < n; ++y) {
        if (y + half < n) accumulate<true>(sums.data(), source.pixel(0, y + half), row);
        if (y - half - 1 >= 0) accumulate<false>(sums.data(), source.pixel(0, y - half - 1), row);
        divideDifferences(target.pixel(0, y), sums.data(), nullptr, row, 2 * half + 1);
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

// Where the first and last non-zero bytes of a row are (a past-the-end first when there is none),
// skipping zeros sixteen bytes at a time.
bool anyNonZero(Bytes16 block) {
    std::uint64_t halves[2];
    std::memcpy(halves, &block, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

std::size_t firstNonZero(const std::uint8_t* bytes, std::size_t count) {
    std::size_t k = 0;
    while (k + 16 <= count && !anyNonZero(load16(bytes + k))) k += 16;
    while (k < count && bytes[k] == 0) ++k;
    return k;
}

std::size_t lastNonZero(const std::uint8_t* bytes, std::size_t count) {  // count > 0, some byte set
    std::size_t end = count;
    while (end >= 16 && !anyNonZero(load16(bytes + end - 16))) end -= 16;
    while (bytes[end - 1] == 0) --end;
    return end - 1;
}

std::optional<Region> contentRegion(const Buffer& image, int reach) {
    Region region{image.width, image.height, 0, 0};
    const std::size_t row = image.rowBytes();
    const std::size_t ch = static_cast<std::size_t>(image.channels);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* bytes = image.pixel(0, y);
        const std::size_t first = firstNonZero(bytes, row);
        if (first == row) continue;
        region.top = std::min(region.top, y);
        region.bottom = y + 1;
        region.left = std::min(region.left, int(first / ch));
        region.right = std::max(region.right, int(lastNonZero(bytes, row) / ch) + 1);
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

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this a block stays on the heap: at least half of it would be one huge page or none. (Smaller
// blocks mapped and kept here as well faulted more, not less: a title's filters ask for more sizes of
// them than a small store holds, while the heap reuses them well.)
constexpr std::size_t kSmallestMappedBlock = 2 * kHugePage;

std::size_t mappedSize(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

namespace {

// Freed mapped blocks, kept for the next buffer of the same mapped size: a title's layers and the
// filters' intermediate images come back at the same sizes frame after frame, and a block mapped
// afresh is cleared by the system page by page on first write. Bounded in count and bytes; any thread.
class KeptBlocks {
public:
    void* take(std::size_t size) {
        const std::lock_guard lock(mutex_);
        for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
            if (it->second != size) continue;
            void* const block = it->first;
            keptBytes_ -= size;
            blocks_.erase(it);
            return block;
        }
        return nullptr;
    }

    // Kept in place of the oldest blocks when full: sizes no longer asked for leave in time. The
    // blocks let go are the caller's to unmap.
    std::vector<std::pair<void*, std::size_t>> keep(void* block, std::size_t size) {
        std::vector<std::pair<void*, std::size_t>> dropped;
        const std::lock_guard lock(mutex_);
        if (size > kMostBytes) {
            dropped.emplace_back(block, size);
            return dropped;
        }
        while (!blocks_.empty() && (blocks_.size() >= kMostBlocks || keptBytes_ + size > kMostBytes)) {
            dropped.push_back(blocks_.front());
            keptBytes_ -= blocks_.front().second;
            blocks_.erase(blocks_.begin());
        }
        blocks_.emplace_back(block, size);
        keptBytes_ += size;
        return dropped;
    }

private:
    static constexpr std::size_t kMostBlocks = 32;
    static constexpr std::size_t kMostBytes = std::size_t{96} << 20;  // three 3840 x 2160 layers
    std::mutex mutex_;
    std::vector<std::pair<void*, std::size_t>> blocks_;
    std::size_t keptBytes_ = 0;
};

// Never destroyed: buffers may be freed after the program's static objects are gone.
KeptBlocks& keptBlocks() {
    static auto* const kept = new KeptBlocks;
    return *kept;
}

}  // namespace

void* allocatePixels(std::size_t bytes) {
    if (bytes < kSmallestMappedBlock) return ::operator new(bytes);
    const std::size_t size = mappedSize(bytes);
    if (void* const kept = keptBlocks().take(size)) return kept;
    // Mapped a huge page larger, then cut to a boundary of one, so every huge page of it can be one.
    const std::size_t span = size + kHugePage;
    void* const mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) ::munmap(mapped, aligned - start);
    const std::uintptr_t end = start + span;
    if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);  // only a hint: fine if refused
    return reinterpret_cast<void*>(aligned);
}

void freePixels(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes < kSmallestMappedBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t size = mappedSize(bytes);
    try {
        for (const auto& [dropped, droppedSize] : keptBlocks().keep(block, size)) ::munmap(dropped, droppedSize);
    } catch (...) {  // no room to note it: let it go
        ::munmap(block, size);
    }
}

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

// Dilation by the exact digital disc. The disc is the union of its rows: row dy is a run of
// 2 w(dy) + 1 pixels, so the result is the maximum over dy of the rows' running maxima, each taken
// from the image row dy away. The running maxima are widened step by step from the narrowest band to
// the widest, and each band (rows of one width) is merged in: row by row when short, through one
// running maximum down the columns when long. The work grows with the radius through the number of
// rows and widths, at a few vectorised passes each.
Buffer dilateEverywhere(const Buffer& image, double radius) {
    const double lastX = image.width - 1;
    const double lastY = image.height - 1;
    Buffer result = Buffer::make(image.width, image.height, image.channels);
    if (radius * radius >= lastX * lastX + lastY * lastY) {
        // Every pixel sees the whole image: each channel's maximum everywhere.
        std::vector<std::uint8_t> highest(static_cast<std::size_t>(image.channels), 0);
        for (std::size_t k = 0; k < image.data.size(); ++k) {
            auto& slot = highest[k % highest.size()];
            slot = std::max(slot, image.data[k]);
        }
        for (std::size_t k = 0; k < result.data.size(); ++k) result.data[k] = highest[k % highest.size()];
        return result;
    }
    Buffer across = image;
    int half = 0;
    for (const DiscBand band : discBands(radius, image.height)) {
        widenAlongRows(across, band.halfWidth - half);
        half = band.halfWidth;
        const int count = band.nearest == 0 ? 2 * band.farthest + 1 : band.farthest - band.nearest + 1;
        if (count < kRowsWorthAColumnRun || (band.nearest == 0 && count < 2 * kRowsWorthAColumnRun)) {
            maxWithRows(result, across, band.nearest == 0 ? -band.farthest : band.nearest, band.farthest);
            if (band.nearest > 0) maxWithRows(result, across, -band.farthest, -band.nearest);
            continue;
        }
        // runs row r + count - 1 holds the maximum of `across` rows r to r + count - 1.
        const Buffer runs = maxOfRowRuns(across, count);
        const int start = band.nearest == 0 ? -band.farthest : band.nearest;
        maxWithRows(result, runs, start + count - 1, start + count - 1);
        if (band.nearest > 0) maxWithRows(result, runs, -band.farthest + count - 1, -band.farthest + count - 1);
    }
    return result;
}

// Squared Euclidean distances from every pixel to the nearest pixel of a set, exactly, in time linear
// in the pixel count whatever the distances (Felzenszwalb and Huttenlocher's lower envelope of
// parabolas, down the columns and then along the rows). Pixels outside the image never belong to the
// set; with no pixel in it every distance is kFar.
constexpr double kFar = 1e20;

// Radii up to this take the exact digital disc (their cost grows with the radius); beyond it the
// distance transform, whose cost does not.
constexpr double kLargestExactDilation = 64;

void lowerEnvelope(const double* f, double* d, int n, std::vector<int>& v, std::vector<double>& z) {
    const auto meeting = [f](int q, int p) { return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p)); };
    std::size_t k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    for (int q = 1; q < n; ++q) {
        double s = meeting(q, v[k]);
        while (s <= z[k]) {  // z[0] is below every meeting point: k never goes below 0
            --k;
            s = meeting(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kFar;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        const int p = v[k];
        d[q] = double(q - p) * (q - p) + f[p];
    }
}

// Along the rows first (contiguous), then down the columns sixteen at a time: a block of sixteen
// floats is one cache line of a row, gathered into one array per column and put back the same way,
// so the pass down the columns never strides through the image a pixel at a time.
constexpr int kColumnsPerBlock = 16;

template <class InSet>
std::vector<float> squaredDistancesTo(const Buffer& mask, InSet inSet) {
    const int width = mask.width;
    const int height = mask.height;
    const int longest = std::max(width, height);
    std::vector<double> f(static_cast<std::size_t>(longest));
    std::vector<double> d(static_cast<std::size_t>(longest));
    std::vector<int> v(static_cast<std::size_t>(longest) + 1);
    std::vector<double> z(static_cast<std::size_t>(longest) + 2);
    std::vector<float> result(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto row = [&result, width](int y) { return result.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); };
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* bytes = mask.pixel(0, y);
        for (int x = 0; x < width; ++x) f[static_cast<std::size_t>(x)] = inSet(bytes[x]) ? 0.0 : kFar;
        lowerEnvelope(f.data(), d.data(), width, v, z);
        float* out = row(y);
        for (int x = 0; x < width; ++x) out[x] = static_cast<float>(std::min(d[static_cast<std::size_t>(x)], kFar));
    }
    std::vector<double> block(static_cast<std::size_t>(kColumnsPerBlock) * static_cast<std::size_t>(height));
    for (int left = 0; left < width; left += kColumnsPerBlock) {
        const int columns = std::min(kColumnsPerBlock, width - left);
        const auto column = [&block, height](int c) { return block.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(height); };
        for (int y = 0; y < height; ++y) {
            const float* in = row(y) + left;
            for (int c = 0; c < columns; ++c) column(c)[y] = in[c];
        }
        for (int c = 0; c < columns; ++c) {
            lowerEnvelope(column(c), d.data(), height, v, z);
            std::copy_n(d.data(), height, column(c));
        }
        for (int y = 0; y < height; ++y) {
            float* out = row(y) + left;
            for (int c = 0; c < columns; ++c) out[c] = static_cast<float>(std::min(column(c)[y], kFar));
        }
    }
    return result;
}

// Whether a growth by `radius` reaches every pixel of `image` from any one of them.
bool reachesEverywhere(const Buffer& image, double radius) {
    const double lastX = image.width - 1;
    const double lastY = image.height - 1;
    return radius * radius >= lastX * lastX + lastY * lastY;
}

std::uint8_t highestByte(const Buffer& image) {
    std::uint8_t highest = 0;
    for (const std::uint8_t value : image.data) highest = std::max(highest, value);
    return highest;
}

// How much of a pixel `distance` from the nearest pixel of a shape a growth of the shape by `radius`
// covers: all of it up to the radius, then a pixel-wide ramp for the antialiased edge.
double grownCoverage(double distance, double radius) { return std::clamp(radius + 1.0 - distance, 0.0, 1.0); }

// The dilation of a one-channel mask by a radius too large for the exact disc: each pixel within
// `radius` of the mask's solid part (at least half its highest value) takes that highest value, with a
// pixel-wide antialiased rim, and never less than it had.
Buffer dilateByDistance(const Buffer& mask, double radius) {
    const std::uint8_t highest = highestByte(mask);
    if (reachesEverywhere(mask, radius)) {
        Buffer filled = mask;
        std::fill(filled.data.begin(), filled.data.end(), highest);
        return filled;
    }
    const std::uint8_t solid = static_cast<std::uint8_t>((highest + 1) / 2);
    const std::vector<float> distances = squaredDistancesTo(mask, [solid](std::uint8_t value) { return value >= solid; });
    Buffer result = Buffer::make(mask.width, mask.height, 1);
    for (std::size_t i = 0; i < distances.size(); ++i) {
        const double grown = double(highest) * grownCoverage(std::sqrt(double(distances[i])), radius);
        result.data[i] = std::max(mask.data[i], static_cast<std::uint8_t>(std::lround(grown)));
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
    if (radius > kLargestExactDilation && image.channels == 1) {
        return onContent(image, reach, [radius](const Buffer& part) { return dilateByDistance(part, radius); });
    }
    return onContent(image, reach, [radius](const Buffer& part) { return dilateEverywhere(part, radius); });
}

Buffer outlineBand(const Buffer& mask, double halfWidth) {
    halfWidth = usableRadius(halfWidth, mask);
    if (mask.empty() || mask.channels != 1 || halfWidth <= 0) return Buffer::make(mask.width, mask.height, 1);
    const int reach = static_cast<int>(std::min(std::ceil(halfWidth) + 1, double(std::max(mask.width, mask.height))));
    const auto band = [halfWidth](const Buffer& part) {
        const std::uint8_t highest = highestByte(part);
        const std::uint8_t solid = static_cast<std::uint8_t>((highest + 1) / 2);
        if (reachesEverywhere(part, halfWidth)) {
            // Every pixel lies within the half-width of the edge, if there is one: of a shape that
            // meets pixels outside it.
            const bool anyOutside =
                std::any_of(part.data.begin(), part.data.end(), [solid](std::uint8_t value) { return value < solid; });
            Buffer result = Buffer::make(part.width, part.height, 1);
            if (anyOutside) std::fill(result.data.begin(), result.data.end(), std::uint8_t{255});
            return result;
        }
        const std::vector<float> toInside = squaredDistancesTo(part, [solid](std::uint8_t value) { return value >= solid; });
        const std::vector<float> toOutside = squaredDistancesTo(part, [solid](std::uint8_t value) { return value < solid; });
        Buffer result = Buffer::make(part.width, part.height, 1);
        for (std::size_t i = 0; i < result.data.size(); ++i) {
            // Of the two distances one is 0: the pixel's own side.
            const double distance = std::sqrt(double(std::max(toInside[i], toOutside[i])));
            result.data[i] = static_cast<std::uint8_t>(std::lround(255.0 * grownCoverage(distance, halfWidth)));
        }
        return result;
    };
    return onContent(mask, reach, band);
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

namespace {

// The tinted pixel for every mask value: four bytes, colour premultiplied, alpha last.
using TintTable = std::array<std::array<std::uint8_t, 4>, 256>;

TintTable tintTable(Rgb colour, double opacity) {
    const double alphaScale = unitOrZero(opacity);
    const std::array<double, 3> rgb{unitOrZero(colour.red), unitOrZero(colour.green), unitOrZero(colour.blue)};
    TintTable table{};
    for (std::size_t a = 0; a < table.size(); ++a) {
        const double alpha = std::round(alphaScale * double(a));
        for (std::size_t c = 0; c < 3; ++c) table[a][c] = static_cast<std::uint8_t>(std::round(rgb[c] * alpha));
        table[a][3] = static_cast<std::uint8_t>(alpha);
    }
    return table;
}

}  // namespace

void tint(const Buffer& mask, Rgb colour, double opacity, Buffer& into) {
    into.width = std::max(0, mask.width);
    into.height = std::max(0, mask.height);
    into.channels = 4;
    if (mask.empty()) {
        into.data.clear();
        return;
    }
    const std::size_t pixels = static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height);
    into.data.resize(pixels * 4);  // every byte is written below
    const TintTable table = tintTable(colour, opacity);
    const int alphaChannel = mask.channels == 4 ? 3 : 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const auto& entry = table[mask.data[i * mask.channels + alphaChannel]];
        std::memcpy(into.data.data() + i * 4, entry.data(), 4);
    }
}

Buffer tint(const Buffer& mask, Rgb colour, double opacity) {
    Buffer result;
    tint(mask, colour, opacity, result);
    if (result.empty()) return Buffer::make(mask.width, mask.height, 4);
    return result;
}

namespace {

// x a / 255 as Qt rounds it, for one channel value and one alpha.
inline std::uint32_t byteMultiply(std::uint32_t x, std::uint32_t a) {
    const std::uint32_t t = x * a;
    return (t + (t >> 8) + 0x80) >> 8;
}

void compositePixel(std::uint8_t* target, const std::uint8_t* source) {
    const std::uint32_t alpha = source[3];
    if (alpha == 0) return;
    if (alpha == 255) {
        std::memcpy(target, source, 4);
        return;
    }
    for (int c = 0; c < 4; ++c) target[c] = static_cast<std::uint8_t>(source[c] + byteMultiply(target[c], 255 - alpha));
}

}  // namespace

void compositeOver(std::uint8_t* target, const std::uint8_t* source, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i half = _mm_set1_epi16(0x80);
    // Four pixels at a time; runs of clear or opaque source pixels (most of a title's area) skip the
    // arithmetic.
    const auto multiply = [&](__m128i x, __m128i a) {
        const __m128i t = _mm_mullo_epi16(x, a);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i * 4));
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphas), zero));
        if (clear == 0xffff) continue;
        auto* at = reinterpret_cast<__m128i*>(target + i * 4);
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphas), alphas));
        if (opaque == 0xffff) {
            _mm_storeu_si128(at, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(at);
        // 255 - source alpha in both 16-bit halves of each pixel's lane, then spread over its channels.
        const __m128i inverse = _mm_srli_epi32(_mm_andnot_si128(s, alphas), 24);
        const __m128i spread = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
        const __m128i low = multiply(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(spread, spread));
        const __m128i high = multiply(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(spread, spread));
        _mm_storeu_si128(at, _mm_add_epi8(s, _mm_packus_epi16(low, high)));
    }
#endif
    for (; i < count; ++i) compositePixel(target + i * 4, source + i * 4);
}

}  // namespace tessaloom::imagefx
