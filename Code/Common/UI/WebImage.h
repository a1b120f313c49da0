#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "Code/Common/UI/RemoteImageLoader.h"
#include "UnaflowCore/store/Binding.h"

class QMovie;
class QVariantAnimation;

namespace tessaloom {

// How a picture fills its view: whole and letter-boxed (fit) or covering the view and cropped (fill).
enum class ContentMode { fit, fill };

// A picture from a server with a local placeholder. Until a picture has loaded it shows the image held
// in `assignTo` or, when that is empty, `placeholder` (drawn with `placeholderMode`), and a spinning
// busy indicator while loading. A loaded picture (animated ones play) is drawn untinted with
// `contentMode`; it is written into `assignTo` only while that holds nothing, so a held image is kept,
// and `completion` runs once for every successful load. A failed or refused load (no address, not
// https) keeps the placeholder and reports nothing. `asyncCacheLoading` is kept for the callers and
// changes nothing: the cache is always read without blocking.
// Object name: "webImage".
class WebImage : public QWidget {
public:
    struct Options {
        bool asyncCacheLoading = false;
        ContentMode placeholderMode = ContentMode::fill;
        ContentMode contentMode = ContentMode::fill;
        std::function<void(const QImage&)> completion;
    };

    WebImage(std::optional<QUrl> url, QPixmap placeholder, unaflow::Binding<std::optional<QImage>> assignTo,
             Options options, QWidget* parent = nullptr, RemoteImageLoader& loader = RemoteImageLoader::shared());
    ~WebImage() override;

    // Starts loading another address (the placeholder shows again until it has loaded).
    void setUrl(std::optional<QUrl> url);

    bool isLoading() const { return ticket_ != nullptr; }
    // The loaded picture (for an animated one, its current frame); null before a load succeeded.
    QImage image() const;
    bool isAnimated() const { return movie_ != nullptr; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void start();
    void loaded(std::optional<LoadedImage> result);
    void setBusy(bool busy);
    QSize contentSize() const;

    std::optional<QUrl> url_;
    QPixmap placeholder_;
    unaflow::Binding<std::optional<QImage>> assignTo_;
    Options options_;
    RemoteImageLoader& loader_;
    RemoteImageLoader::Ticket ticket_;
    QImage image_;
    QBuffer movieData_;
    QMovie* movie_ = nullptr;
    QPointer<QVariantAnimation> spinner_;
    int spinAngle_ = 0;
    bool startingLoad_ = false;
    bool completedInline_ = false;
};

}  // namespace tessaloom
