/*
 * Builds image delivery addresses: the source address is reduced to an object key, the key goes
 * with the bucket name and an optional pixel size into a one-line JSON request, and the base64 of
 * that text is appended to the delivery base. Both public address methods end in imageURL, which
 * throws when the source or the composed address does not parse. A value constructed without
 * settings copies the process-wide defaults, so setDefault has to run first; a decoded value
 * brings its own settings.
 */
#include "BaseKit/S3MediaResource.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <random>

#include <nlohmann/json.hpp>

#include "BaseKit/Base64.h"
#include "BaseKit/Hashing.h"
#include "BaseKit/KeyedDecodingContainer.h"
#include "BaseKit/StringFormat.h"
#include "BaseKit/URLComponents.h"
#include "Platform/FatalError.h"
#include "Platform/Localizer.h"

namespace basekit {
namespace {

// Written at start-up on the main thread and read wherever values are made; the lock keeps a late
// replacement from racing with a reader.
struct Defaults {
    std::mutex mutex;
    std::optional<S3MediaResource::Configs> configs;
    std::function<double()> screenScale;
};

// The instance is built on the first call, which the language makes thread-safe, so it is ready
// even for a caller that runs during static initialisation.
Defaults& defaults() {
    static Defaults instance;
    return instance;
}

constexpr const char* missingConfigsMessage =
    "S3MediaResource couldn't be created without `configs`. You must provide `configs` as init parameter or set "
    "default configs via `S3MediaResource.setDefault(configs:)` method";

void appendJSONString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static constexpr char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
                out += hex[static_cast<unsigned char>(c) & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendInteger(std::string& out, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room. No terminating NUL is written; result.ptr marks the end.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::int64_t randomNonNegative() {
    std::random_device source;
    const std::uint64_t high = source();
    const std::uint64_t low = source();
    // Two 32-bit draws fill 64 bits, and the shift by one clears the top bit, so the result lies
    // between 0 and 2^63 - 1.
    return static_cast<std::int64_t>(((high << 32) | (low & 0xFFFFFFFFu)) >> 1);
}

}  // namespace

const char* const S3MediaResource::placeholderImagePath = "placeholders/media-placeholder.png";

// The number in the message is the position of the case in the enum (invalidMediaURL is 0,
// invalidCDNURL is 2), so reordering the cases changes the text users see.
S3MediaResource::MediaResourceError::MediaResourceError(Case errorCase)
    : LocalizedError(format(platform::Localizer::localized("The operation couldn’t be completed. (%@ error %ld.)"),
                            "BaseKit.S3MediaResource.MediaResourceError", static_cast<long>(errorCase))),
      case_(errorCase) {}

S3MediaResource::S3MediaResource(Id id, std::string mediaUrlPath, std::optional<Configs> configs)
    : id(id), mediaUrlPath(std::move(mediaUrlPath)) {
    if (!configs) configs = defaultConfigs();
    // The dereference below relies on raise not returning.
    if (!configs) platform::FatalError::raise(missingConfigsMessage);
    this->configs = std::move(*configs);
}

S3MediaResource S3MediaResource::makeFake() { return S3MediaResource(Id{randomNonNegative()}, placeholderImagePath); }

void S3MediaResource::setDefault(Configs configs) {
    auto& shared = defaults();
    const std::lock_guard lock(shared.mutex);
    shared.configs = std::move(configs);
}

// Returns a copy made under the lock, so a later setDefault or resetDefault does not affect what
// the caller holds.
std::optional<S3MediaResource::Configs> S3MediaResource::defaultConfigs() {
    auto& shared = defaults();
    const std::lock_guard lock(shared.mutex);
    return shared.configs;
}

void S3MediaResource::resetDefault() {
    auto& shared = defaults();
    const std::lock_guard lock(shared.mutex);
    shared.configs.reset();
}

void S3MediaResource::setScreenScaleProvider(std::function<double()> provider) {
    auto& shared = defaults();
    const std::lock_guard lock(shared.mutex);
    shared.screenScale = std::move(provider);
}

double S3MediaResource::screenScale() {
    std::function<double()> provider;
    {
        auto& shared = defaults();
        const std::lock_guard lock(shared.mutex);
        // The provider is copied here and called after the lock is released: the mutex is not
        // recursive, so a provider that itself used the defaults would otherwise deadlock.
        provider = shared.screenScale;
    }
    if (!provider) return 1.0;
    const double scale = provider();
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

std::int64_t S3MediaResource::pixels(double points, double scale) {
    const double value = points * scale;
    if (std::isnan(value)) return 0;
    // 2^63 is exact as a double but the largest int64 is not, hence >= above and a strict < below,
    // where -2^63 itself still fits. Casting a value outside the range would be undefined
    // behaviour. In range, 10.5 points at scale 1.5 give 15.75 and so 15.
    constexpr double twoTo63 = 9223372036854775808.0;
    if (value >= twoTo63) return std::numeric_limits<std::int64_t>::max();
    if (value < -twoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::string S3MediaResource::requestText(const std::string& bucketName, const std::string& key,
                                         std::optional<PixelSize> resize) {
    // The spacing is part of the result: a space follows each colon and none follows a comma, and
    // any change here alters the base64 and so the address of the same image.
    std::string text = "{\"bucket\": ";
    appendJSONString(text, bucketName);
    text += ",\"key\": ";
    appendJSONString(text, key);
    if (resize) {
        text += ",\"edits\": {\"resize\": {\"width\": ";
        appendInteger(text, resize->width);
        text += ",\"height\": ";
        appendInteger(text, resize->height);
        text += ",\"fit\": \"cover\"}}";
    }
    text += '}';
    return text;
}

std::string S3MediaResource::imageURL(std::optional<PixelSize> resize) const {
    const auto source = URLComponents::parse(mediaUrlPath);
    if (!source) throw MediaResourceError(MediaResourceError::Case::invalidMediaURL);
    const auto components = source->pathComponents();
    if (!components) throw MediaResourceError(MediaResourceError::Case::invalidMediaURL);
    std::string key;
    for (const auto& component : *components) {
        // If the components are "/", "a" and "b.png", the joined text is "//a/b.png"; the trimming
        // below turns it into "a/b.png".
        if (!key.empty()) key += '/';
        key += component;
    }
    const auto first = key.find_first_not_of('/');
    // A path with nothing but slashes, or no components, leaves an empty key, and the request is
    // still built with it.
    if (first == std::string::npos) key.clear();
    else key = key.substr(first, key.find_last_not_of('/') - first + 1);

    // The two parts are joined without a separator, so cdnBaseURLPath must already end with any
    // slash it needs.
    std::string address = configs.cdnBaseURLPath + base64Encoded(requestText(configs.bucketName, key, resize));
    if (!URLComponents::parse(address)) throw MediaResourceError(MediaResourceError::Case::invalidCDNURL);
    return address;
}

std::string S3MediaResource::originalImageURL() const { return imageURL(std::nullopt); }

std::string S3MediaResource::scaledImageURL(Size fitIn) const {
    // Read once, so both sides use the same factor even if the provider's answer changes in
    // between.
    const double scale = screenScale();
    return imageURL(PixelSize{pixels(fitIn.width, scale), pixels(fitIn.height, scale)});
}

S3MediaResource::Id S3MediaResource::Id::decode(const Decoder& decoder) {
    return Id{decoder.container().decode<std::int64_t>("value")};
}

S3MediaResource::Configs S3MediaResource::Configs::decode(const Decoder& decoder) {
    const auto container = decoder.container();
    return Configs{container.decode<std::string>("bucketName"), container.decode<std::string>("cdnBaseURLPath")};
}

S3MediaResource S3MediaResource::decode(const Decoder& decoder) {
    const auto container = decoder.container();
    auto id = container.decode<Id>("id");
    auto path = container.decode<std::string>("mediaUrlPath");
    // Passing the stored settings on keeps the constructor away from the defaults, so a value
    // decodes the same whether or not setDefault has run.
    auto configs = container.decode<Configs>("configs");
    return S3MediaResource(id, std::move(path), std::move(configs));
}

}  // namespace basekit

// Covers the same two members as operator==. Mixing in configs would give equal values different
// hashes and break lookups in unordered containers.
std::size_t std::hash<basekit::S3MediaResource>::operator()(const basekit::S3MediaResource& resource) const noexcept {
    const std::size_t first = std::hash<std::int64_t>{}(resource.id.value);
    const std::size_t second = std::hash<std::string>{}(resource.mediaUrlPath);
    return basekit::hashCombine(first, second);
}
