/*
 * Builds WebImage widgets from the argument sets the screens have, and turns a stored media
 * resource into an address. The text form parses its address and hands it to the plain URL form,
 * while the URL forms construct the widget directly. Callers that bring no binding get an empty
 * constant one, and an address that cannot be used becomes nullopt.
 */
#include "Code/Common/UI/WebImageLoaders.h"

namespace tessaloom {

namespace {

unaflow::Binding<std::optional<QImage>> noBinding() {
    return unaflow::Binding<std::optional<QImage>>::constant(std::nullopt);
}

}  // namespace

// The widget is created with new: its Qt parent deletes it, and with a null `parent` the caller
// owns it.
WebImage* loadImageByURL(const QPixmap& placeholder, std::optional<QUrl> url, bool asyncCacheLoading,
                         ContentMode placeholderMode, ContentMode contentMode, QWidget* parent) {
    return new WebImage(std::move(url), placeholder, noBinding(),
                        WebImage::Options{asyncCacheLoading, placeholderMode, contentMode, {}}, parent);
}

WebImage* loadImageByPath(const QPixmap& placeholder, std::string_view path, bool asyncCacheLoading,
                          ContentMode placeholderMode, ContentMode contentMode, QWidget* parent) {
    QUrl url(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())), QUrl::StrictMode);
    std::optional<QUrl> address;
    // Validity alone is not enough: "pictures/a.png" parses as a valid URL but has no scheme, so
    // it is relative and `address` stays empty.
    if (url.isValid() && !url.isRelative()) {
        address = url;
    }
    return loadImageByURL(placeholder, address, asyncCacheLoading, placeholderMode, contentMode, parent);
}

WebImage* loadImageByURL(const QPixmap& placeholder, std::optional<QUrl> url, bool asyncCacheLoading,
                         unaflow::Binding<std::optional<QImage>> assignTo, ContentMode placeholderMode,
                         ContentMode contentMode, QWidget* parent) {
    return new WebImage(std::move(url), placeholder, std::move(assignTo),
                        WebImage::Options{asyncCacheLoading, placeholderMode, contentMode, {}}, parent);
}

WebImage* loadImageByURL(const QPixmap& placeholder, std::optional<QUrl> url, bool asyncCacheLoading,
                         ContentMode placeholderMode, ContentMode contentMode,
                         std::function<void(const QImage&)> completion, QWidget* parent) {
    return new WebImage(std::move(url), placeholder, noBinding(),
                        WebImage::Options{asyncCacheLoading, placeholderMode, contentMode, std::move(completion)},
                        parent);
}

std::optional<QUrl> scaledImageURL(const basekit::S3MediaResource& resource, QSizeF points) {
    // Only MediaResourceError is turned into nullopt; another exception type would pass through to
    // the caller.
    try {
        QUrl url(QString::fromStdString(resource.scaledImageURL(basekit::Size{points.width(), points.height()})),
                 QUrl::StrictMode);
        if (url.isValid()) {
            return url;
        }
    } catch (const basekit::S3MediaResource::MediaResourceError&) {
        // No usable address: the placeholder stays.
    }
    return std::nullopt;
}

}  // namespace tessaloom
