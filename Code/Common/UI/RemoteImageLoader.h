#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QImage>
#include <QUrl>

namespace tessaloom {

class RemoteImageTransport;

// A picture fetched from a server.
struct LoadedImage {
    enum class Source { memory, disk, network };

    QImage image;     // the first frame
    QByteArray data;  // the file as fetched (an animated image plays from it)
    bool animated = false;
    Source source = Source::network;
};

// Fetches pictures by address for the image views, with a memory cache and a disk cache (keyed by the
// address). Only https addresses are fetched (a redirect may not leave https either); when the backend
// client's trusted authority file is set (api::trustedCertificateAuthorityFile, which the test backend
// uses) it trusts only those authorities, as the backend client does, and verification is never
// switched off. Main thread only: completions run on the main thread.
//
// The transfers and the disk cache are QtNetwork's, in a library of its own opened on the first load
// the memory cache cannot answer (RemoteImageTransport.h); without it every such load completes with
// none, and the reason is logged once.
class RemoteImageLoader {
public:
    // Dropping a ticket cancels its load: the completion will not run.
    using Ticket = std::shared_ptr<void>;
    // While a hold lives the loader neither opens its network library nor reads its disk cache.
    using Hold = std::shared_ptr<void>;
    // Runs once per load: with the picture, or with none when the load failed or was refused.
    using Completion = std::function<void(std::optional<LoadedImage>)>;
    // A load under way, as its ticket holds it (the loader's own).
    struct Pending;

    // The application's loader, with its disk cache in the caches folder.
    static RemoteImageLoader& shared();

    // No disk cache when the folder is empty.
    explicit RemoteImageLoader(std::filesystem::path diskCacheFolder);
    ~RemoteImageLoader();
    RemoteImageLoader(const RemoteImageLoader&) = delete;
    RemoteImageLoader& operator=(const RemoteImageLoader&) = delete;

    static bool isFetchable(const QUrl& url);

    // Keeps the network library closed until the last hold has gone: the loads that need it wait
    // (their views show the busy ring meanwhile), and then start in the order asked; those whose
    // ticket was dropped meanwhile send nothing. The memory cache and the refusals still answer at
    // once. A window on its way to its first frame holds the shared loader, whose library would map
    // QtNetwork and a TLS backend on the main thread before that frame for pictures it cannot show yet.
    Hold holdTransport();
    bool isTransportHeld() const;

    // A picture in the memory cache completes at once, inside this call; anything else (from the disk
    // cache or the network) completes later from the event loop. An address that is not https completes later with
    // none, and sends nothing. An address whose last load failed completes at once with none, and
    // sends nothing: for an hour when the server refused it (a 4xx status) or it was no picture this
    // loader takes (not an image, or past Qt's image limit), for 30 seconds when the transfer failed.
    Ticket load(const QUrl& url, Completion completion);

    void clearMemoryCache();

    // Aborts the transfers under way (their completions do not run) and closes the network library's
    // objects, and with them QtNetwork's thread; the next load that needs the network opens them
    // again. The shared loader does this itself when the QCoreApplication is destroyed: QtNetwork's
    // thread must not run on into the process's exit, where Qt's and OpenSSL's globals are torn
    // down under it.
    void endTransfers();

private:
    struct State;
    RemoteImageTransport* transport();
    void fetch(const QUrl& url, const QString& key, const std::shared_ptr<Pending>& pending);
    void startWaitingLoads();
    void remember(const QString& key, const LoadedImage& loaded);

    std::shared_ptr<State> state_;
};

}  // namespace tessaloom
