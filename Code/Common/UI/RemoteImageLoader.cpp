#include "Code/Common/UI/RemoteImageLoader.h"

#include <QBuffer>
#include <QCache>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QtDebug>

#include "API/transport/APIConfiguration.h"
#include "Platform/PlatformPaths.h"

namespace tessaloom {

namespace {

constexpr int memoryCacheKilobytes = 64 * 1024;
constexpr qint64 diskCacheBytes = 200LL * 1024 * 1024;
constexpr int transferTimeoutMs = 30000;

// What a ticket cancels: the completion is dropped and the transfer aborted.
struct Pending {
    RemoteImageLoader::Completion completion;
    QPointer<QNetworkReply> reply;
    bool done = false;

    void finish(std::optional<LoadedImage> result) {
        if (done) {
            return;
        }
        done = true;
        auto completion = std::move(this->completion);
        if (completion) {
            completion(std::move(result));
        }
    }
};

struct Ticket {
    explicit Ticket(std::shared_ptr<Pending> pending) : pending(std::move(pending)) {}
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    std::shared_ptr<Pending> pending;
    ~Ticket() {
        pending->done = true;
        pending->completion = nullptr;
        if (pending->reply) {
            pending->reply->abort();
        }
    }
};

std::optional<LoadedImage> decode(const QByteArray& data, LoadedImage::Source source) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    LoadedImage loaded;
    loaded.animated = reader.supportsAnimation() && reader.imageCount() != 1;
    loaded.image = reader.read();
    if (loaded.image.isNull()) {
        return std::nullopt;
    }
    loaded.data = data;
    loaded.source = source;
    return loaded;
}

}  // namespace

struct RemoteImageLoader::State {
    std::filesystem::path diskCacheFolder;
    std::unique_ptr<QNetworkAccessManager> manager;
    QNetworkDiskCache* disk = nullptr;  // owned by the manager; none without a folder
    QCache<QString, LoadedImage> memory{memoryCacheKilobytes};
};

RemoteImageLoader& RemoteImageLoader::shared() {
    static RemoteImageLoader* loader = [] {
        const auto caches = platform::PlatformPaths::caches();
        return new RemoteImageLoader(caches.empty() ? std::filesystem::path() : caches / "images");
    }();
    return *loader;
}

RemoteImageLoader::RemoteImageLoader(std::filesystem::path diskCacheFolder) : state_(std::make_unique<State>()) {
    state_->diskCacheFolder = std::move(diskCacheFolder);
}

RemoteImageLoader::~RemoteImageLoader() = default;

bool RemoteImageLoader::isFetchable(const QUrl& url) {
    return url.isValid() && url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

QNetworkAccessManager& RemoteImageLoader::manager() {
    if (!state_->manager) {
        state_->manager = std::make_unique<QNetworkAccessManager>();
        if (!state_->diskCacheFolder.empty()) {
            auto* cache = new QNetworkDiskCache(state_->manager.get());
            cache->setCacheDirectory(QString::fromStdString(state_->diskCacheFolder.string()));
            cache->setMaximumCacheSize(diskCacheBytes);
            state_->disk = cache;
        }
    }
    return *state_->manager;
}

void RemoteImageLoader::remember(const QString& key, const LoadedImage& loaded) {
    const auto cost =
        static_cast<int>(std::max<qsizetype>(1, (loaded.data.size() + loaded.image.sizeInBytes()) / 1024));
    state_->memory.insert(key, new LoadedImage(loaded), cost);
}

void RemoteImageLoader::clearMemoryCache() {
    state_->memory.clear();
}

RemoteImageLoader::Ticket RemoteImageLoader::load(const QUrl& url, Completion completion) {
    auto pending = std::make_shared<Pending>();
    pending->completion = std::move(completion);
    auto ticket = std::make_shared<tessaloom::Ticket>(pending);

    const QString key = url.toString(QUrl::FullyEncoded);
    if (const LoadedImage* cached = state_->memory.object(key)) {
        LoadedImage copy = *cached;
        copy.source = LoadedImage::Source::memory;
        pending->finish(std::move(copy));
        return ticket;
    }
    if (!isFetchable(url)) {
        qWarning().noquote() << "RemoteImageLoader: refused an address that is not https:" << url.scheme();
        QTimer::singleShot(0, QCoreApplication::instance(), [pending] { pending->finish(std::nullopt); });
        return ticket;
    }

    // The disk cache keeps every picture by its address, whatever the server says about caching: a
    // delivery address names one stored picture at one size, which never changes.
    manager();
    if (state_->disk) {
        if (std::unique_ptr<QIODevice> stored(state_->disk->data(url)); stored) {
            if (auto loaded = decode(stored->readAll(), LoadedImage::Source::disk)) {
                remember(key, *loaded);
                QTimer::singleShot(0, QCoreApplication::instance(), [pending, loaded = std::move(*loaded)]() mutable {
                    pending->finish(std::move(loaded));
                });
                return ticket;
            }
            state_->disk->remove(url);  // unreadable: fetch it again
        }
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMs);
    if (const auto authority = api::trustedCertificateAuthorityFile()) {
        // Only the configured authorities, in place of the system's set; an unreadable file trusts none.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslCertificate::fromPath(QString::fromStdString(authority->string()), QSsl::Pem,
                                                        QSslCertificate::PatternSyntax::FixedString));
        request.setSslConfiguration(tls);
    }
    QNetworkReply* reply = manager().get(request);
    pending->reply = reply;
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, pending, key] {
        reply->deleteLater();
        if (pending->done) {
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299 || !isFetchable(reply->url())) {
            // The address is not logged: signed addresses carry credentials in their query.
            qWarning().noquote() << "RemoteImageLoader: load from" << reply->url().host() << "failed, error"
                                 << static_cast<int>(reply->error()) << "status" << status;
            pending->finish(std::nullopt);
            return;
        }
        auto loaded = decode(reply->readAll(), LoadedImage::Source::network);
        if (!loaded) {
            qWarning().noquote() << "RemoteImageLoader: the answer from" << reply->url().host() << "is not a picture";
            pending->finish(std::nullopt);
            return;
        }
        remember(key, *loaded);
        if (state_->disk) {
            QNetworkCacheMetaData meta;
            meta.setUrl(reply->request().url());
            meta.setSaveToDisk(true);
            meta.setLastModified(QDateTime::currentDateTimeUtc());
            if (QIODevice* device = state_->disk->prepare(meta)) {
                device->write(loaded->data);
                state_->disk->insert(device);
            }
        }
        pending->finish(std::move(loaded));
    });
    return ticket;
}

}  // namespace tessaloom
