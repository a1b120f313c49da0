#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tessaloom {

// What RemoteImageLoader asks of the network and of its disk cache. It lives in a library of its own,
// libtessaloom-image-network.so (Code/Common/ImageNetwork), which the loader opens the first time a
// picture is not in its memory: QtNetwork maps the Kerberos, proxy and resolver libraries with it,
// and no window needs a remote picture before it is on screen. Main thread only, as the loader.
class RemoteImageTransport {
public:
    // A transfer's outcome: the network error (0: none), the HTTP status, the address it ended at
    // after redirects, and the body.
    struct Answer {
        int error = 0;
        int status = 0;
        QUrl url;
        QByteArray body;
    };
    // Aborts the transfer; its completion does not run. Harmless once the transfer has ended.
    using Cancel = std::function<void()>;

    virtual ~RemoteImageTransport() = default;

    // The disk cache (none when the loader has no folder): the stored file, or nothing.
    virtual QByteArray stored(const QUrl& url) = 0;
    virtual void forget(const QUrl& url) = 0;
    virtual void store(const QUrl& url, const QByteArray& body) = 0;

    // Fetches `url` (no cache involved; redirects only to addresses as safe), trusting only the
    // authorities in `authorityFile` when it is not empty. `done` runs later, on the main thread.
    virtual Cancel get(const QUrl& url, const QString& authorityFile, int timeoutMilliseconds,
                       std::function<void(Answer)> done) = 0;
};

namespace remoteimage {

// The library's one entry, looked up by name: a transport with its disk cache in `diskCacheFolder`
// (none when empty) of at most `diskCacheBytes`; null when `interfaceVersion` is not the library's.
inline constexpr int interfaceVersion = 1;
inline constexpr const char* libraryFileName = "libtessaloom-image-network.so";
inline constexpr const char* createSymbol = "tessaloom_image_network_create";
using Create = RemoteImageTransport* (*)(int interfaceVersion, const char* diskCacheFolder, long long diskCacheBytes);

}  // namespace remoteimage

}  // namespace tessaloom
