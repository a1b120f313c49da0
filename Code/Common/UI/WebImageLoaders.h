#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QUrl>

#include "BaseKit/S3MediaResource.h"
#include "Code/Common/UI/WebImage.h"
#include "UnaflowCore/store/Binding.h"

namespace tessaloom {

// The four ways the screens show a remote picture over a local placeholder (the first argument). The
// content modes are passed on in every form (not only in the one with a binding).

// No binding, no completion.
WebImage* loadImageByURL(const QPixmap& placeholder, std::optional<QUrl> url, bool asyncCacheLoading = false,
                         ContentMode placeholderMode = ContentMode::fill, ContentMode contentMode = ContentMode::fill,
                         QWidget* parent = nullptr);

// The address as text; text that is no valid absolute address loads nothing and keeps the placeholder.
WebImage* loadImageByPath(const QPixmap& placeholder, std::string_view path, bool asyncCacheLoading = false,
                          ContentMode placeholderMode = ContentMode::fill, ContentMode contentMode = ContentMode::fill,
                          QWidget* parent = nullptr);

// The first picture loaded is written into `assignTo` while it holds none; a held picture is the
// placeholder.
WebImage* loadImageByURL(const QPixmap& placeholder, std::optional<QUrl> url, bool asyncCacheLoading,
                         unaflow::Binding<std::optional<QImage>> assignTo, ContentMode placeholderMode,
                         ContentMode contentMode, QWidget* parent = nullptr);

// `completion` runs once for every picture loaded.
WebImage* loadImageByURL(const QPixmap& placeholder, std::optional<QUrl> url, bool asyncCacheLoading,
                         ContentMode placeholderMode, ContentMode contentMode,
                         std::function<void(const QImage&)> completion, QWidget* parent = nullptr);

// The delivery address of a stored picture resized to cover `points` on this screen; none when the
// resource has no usable address.
std::optional<QUrl> scaledImageURL(const basekit::S3MediaResource& resource, QSizeF points);

}  // namespace tessaloom
