#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "BaseKit/Decoder.h"
#include "BaseKit/Size.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace basekit {

// One image of the storage bucket, named by identifier and source address, with the bucket and
// delivery settings that build its delivery addresses. The delivery service reads the request from
// the address itself: the delivery base followed by the base64 of a one-line JSON request naming the
// bucket, the object key and, for a scaled image, the size to cover.
//
// Values are plain data and can be used from any thread. Two values are equal (and hash alike) when
// `id` and `mediaUrlPath` are; `configs` does not count.
class S3MediaResource {
public:
    struct Id {
        std::int64_t value = 0;
        bool operator==(const Id&) const = default;

        template <class BasicJson>
        friend void to_json(BasicJson& json, const Id& id) {
            json = BasicJson::object();
            json["value"] = id.value;
        }
        static Id decode(const Decoder& decoder);
    };

    struct Configs {
        std::string bucketName;      // the storage bucket
        std::string cdnBaseURLPath;  // the delivery base; the encoded request is appended to it
        bool operator==(const Configs&) const = default;

        template <class BasicJson>
        friend void to_json(BasicJson& json, const Configs& configs) {
            json = BasicJson::object();
            json["bucketName"] = configs.bucketName;
            json["cdnBaseURLPath"] = configs.cdnBaseURLPath;
        }
        static Configs decode(const Decoder& decoder);
    };

    class MediaResourceError : public unaflow::LocalizedError {
    public:
        enum class Case { invalidMediaURL, jsonIsNotConvertableToBase64, invalidCDNURL };

        explicit MediaResourceError(Case errorCase);
        Case errorCase() const { return case_; }
        bool operator==(const MediaResourceError& other) const { return case_ == other.case_; }

    private:
        Case case_;
    };

    Id id;
    std::string mediaUrlPath;  // the source address, as the backend gives it
    Configs configs;

    // Without `configs` the defaults are copied in; with neither, the program stops (a programming
    // error: the application sets the defaults at start-up, before any value is made).
    S3MediaResource(Id id, std::string mediaUrlPath, std::optional<Configs> configs = std::nullopt);

    // The placeholder shown while data loads: a random non-negative identifier, a fixed image
    // address and the default configurations (which must be set).
    static S3MediaResource makeFake();
    static const char* const placeholderImagePath;

    // Replaces the process-wide defaults; values made earlier keep the configurations they copied.
    static void setDefault(Configs configs);
    static std::optional<Configs> defaultConfigs();
    // Forgets the defaults (tests).
    static void resetDefault();

    // Device pixels per point of the main screen. The Qt application installs a provider at start-up;
    // without one, or when it answers something that is not a positive finite number, the factor is 1.
    static void setScreenScaleProvider(std::function<double()> provider);
    static double screenScale();

    // The delivery address of the unresized image. Throws invalidMediaURL when `mediaUrlPath` is no
    // address (the empty text included), invalidCDNURL when the composed address is none.
    std::string originalImageURL() const;
    // The delivery address of the image resized to cover `size` points at the screen's scale. Each
    // side in pixels is truncated toward zero; a side that is not a number counts as 0 and one beyond
    // the 64-bit range is clamped to it.
    std::string scaledImageURL(Size fitIn) const;

    bool operator==(const S3MediaResource& other) const { return id == other.id && mediaUrlPath == other.mediaUrlPath; }

    // Stored form: {"id":{"value":n},"mediaUrlPath":"…","configs":{"bucketName":"…","cdnBaseURLPath":"…"}}.
    template <class BasicJson>
    friend void to_json(BasicJson& json, const S3MediaResource& resource) {
        json = BasicJson::object();
        to_json(json["id"], resource.id);
        json["mediaUrlPath"] = resource.mediaUrlPath;
        to_json(json["configs"], resource.configs);
    }
    // Every member is required.
    static S3MediaResource decode(const Decoder& decoder);

    // The request text the delivery address carries (one line, fixed layout), for a pixel size or none.
    struct PixelSize {
        std::int64_t width = 0;
        std::int64_t height = 0;
    };
    static std::string requestText(const std::string& bucketName, const std::string& key,
                                   std::optional<PixelSize> resize);
    // One side in points times the scale, as a whole number of pixels (see scaledImageURL).
    static std::int64_t pixels(double points, double scale);

private:
    std::string imageURL(std::optional<PixelSize> resize) const;
};

}  // namespace basekit

template <>
struct std::hash<basekit::S3MediaResource> {
    std::size_t operator()(const basekit::S3MediaResource& resource) const noexcept;
};

template <>
struct std::hash<basekit::S3MediaResource::Id> {
    std::size_t operator()(const basekit::S3MediaResource::Id& id) const noexcept {
        return std::hash<std::int64_t>{}(id.value);
    }
};
