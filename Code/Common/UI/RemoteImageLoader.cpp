#include "Code/Common/UI/RemoteImageLoader.h"

#include <iterator>
#include <mutex>
#include <string>

#include <QBuffer>
#include <QCache>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QImageReader>
#include <QTimer>
#include <QtDebug>

#include "API/transport/APIConfiguration.h"
#include "Code/Common/UI/RemoteImageTransport.h"
#include "Platform/OwnLibrary.h"
#include "Platform/PlatformPaths.h"

namespace tessaloom {

namespace {

constexpr int memoryCacheKilobytes = 64 * 1024;
constexpr qint64 diskCacheBytes = 200LL * 1024 * 1024;
constexpr int transferTimeoutMs = 30000;
// How long a failed address answers "none" at once: a picture the server refused to send, or that
// is no picture we take (past Qt's image limit, say), for the session; a transfer that failed, for a
// short while. Views bind their pictures again whenever their lists change; without this each
// binding asked again and showed its busy ring again, for as long as the list kept changing.
constexpr qint64 refusedPictureMs = 60LL * 60 * 1000;
constexpr qint64 failedTransferMs = 30LL * 1000;
constexpr qsizetype failuresKept = 512;

}  // namespace

// What a ticket cancels: the completion is dropped and the transfer aborted.
struct RemoteImageLoader::Pending {
    RemoteImageLoader::Completion completion;
    RemoteImageTransport::Cancel cancel;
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

namespace {

using Pending = RemoteImageLoader::Pending;

struct Ticket {
    explicit Ticket(std::shared_ptr<Pending> pending) : pending(std::move(pending)) {}
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    std::shared_ptr<Pending> pending;
    ~Ticket() {
        pending->done = true;
        pending->completion = nullptr;
        if (auto cancel = std::move(pending->cancel)) {
            cancel();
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

// Opened once, by the first loader that needs it, and kept: its objects live as long as their loaders.
remoteimage::Create imageNetworkLibrary() {
    static remoteimage::Create create = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        const platform::OwnLibrary library{remoteimage::libraryFileName, REMOTE_IMAGE_NETWORK_LIBDIR,
                                           REMOTE_IMAGE_NETWORK_INSTALLED_PATH, REMOTE_IMAGE_NETWORK_BUILD_PATH,
                                           REMOTE_IMAGE_NETWORK_BUILD_DIR};
        std::string reason;
        create = reinterpret_cast<remoteimage::Create>(library.open(remoteimage::createSymbol, reason));
        if (create == nullptr) {
            qWarning().noquote() << "RemoteImageLoader: remote pictures are unavailable:" << QString::fromStdString(reason);
        }
    });
    return create;
}

}  // namespace

struct RemoteImageLoader::State {
    std::filesystem::path diskCacheFolder;
    std::unique_ptr<RemoteImageTransport> transport;
    bool transportTried = false;
    QCache<QString, LoadedImage> memory{memoryCacheKilobytes};
    // Addresses whose last load failed, until when they answer none without asking again.
    QHash<QString, QDeadlineTimer> failed;
    // The holds alive, and the loads waiting for the last to go (a dropped ticket lets its load go).
    int holds = 0;
    struct Waiting {
        QUrl url;
        QString key;
        std::weak_ptr<Pending> pending;
    };
    std::vector<Waiting> waiting;

    bool knownToFail(const QString& key) {
        const auto found = failed.find(key);
        if (found == failed.end()) return false;
        if (!found->hasExpired()) return true;
        failed.erase(found);
        return false;
    }
    void rememberFailure(const QString& key, qint64 forMs) {
        if (failed.size() >= failuresKept) {
            for (auto it = failed.begin(); it != failed.end();) it = it->hasExpired() ? failed.erase(it) : std::next(it);
            if (failed.size() >= failuresKept) failed.clear();
        }
        failed.insert(key, QDeadlineTimer(forMs));
    }
};

namespace {

RemoteImageLoader* sharedLoader = nullptr;

// A post routine of the QCoreApplication: it runs from the application's destructor, while the event
// dispatchers and QtNetwork still stand.
void endSharedTransfers() {
    if (sharedLoader) sharedLoader->endTransfers();
}

}  // namespace

RemoteImageLoader& RemoteImageLoader::shared() {
    // Never destroyed (views may ask for it until the very end); what it holds of QtNetwork goes with
    // the application (endTransfers).
    static RemoteImageLoader* loader = [] {
        const auto caches = platform::PlatformPaths::caches();
        sharedLoader = new RemoteImageLoader(caches.empty() ? std::filesystem::path() : caches / "images");
        return sharedLoader;
    }();
    return *loader;
}

RemoteImageLoader::RemoteImageLoader(std::filesystem::path diskCacheFolder) : state_(std::make_shared<State>()) {
    state_->diskCacheFolder = std::move(diskCacheFolder);
}

RemoteImageLoader::~RemoteImageLoader() = default;

bool RemoteImageLoader::isFetchable(const QUrl& url) {
    return url.isValid() && url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

RemoteImageTransport* RemoteImageLoader::transport() {
    if (!state_->transportTried) {
        state_->transportTried = true;
        if (const auto create = imageNetworkLibrary()) {
            state_->transport.reset(
                create(remoteimage::interfaceVersion, state_->diskCacheFolder.string().c_str(), diskCacheBytes));
            if (!state_->transport) qWarning("RemoteImageLoader: the network library belongs to another version of Tessaloom");
            // Once per transport: the list of post routines is emptied when it has run.
            if (state_->transport && this == sharedLoader) qAddPostRoutine(endSharedTransfers);
        }
    }
    return state_->transport.get();
}

RemoteImageLoader::Hold RemoteImageLoader::holdTransport() {
    ++state_->holds;
    // A hold may outlive its loader (a test's): it then releases nothing.
    struct Release {
        RemoteImageLoader* loader;
        std::weak_ptr<State> state;
        ~Release() {
            const auto alive = state.lock();
            if (alive && --alive->holds == 0) loader->startWaitingLoads();
        }
    };
    return std::shared_ptr<Release>(new Release{this, state_});  // one Release: its end is the release
}

bool RemoteImageLoader::isTransportHeld() const {
    return state_->holds > 0;
}

void RemoteImageLoader::startWaitingLoads() {
    auto waiting = std::move(state_->waiting);
    state_->waiting.clear();
    for (const auto& load : waiting) {
        if (const auto pending = load.pending.lock(); pending && !pending->done) fetch(load.url, load.key, pending);
    }
}

void RemoteImageLoader::endTransfers() {
    // The transfers' completions hold the transport: it goes first, taking the transfers with it.
    state_->transport.reset();
    state_->transportTried = false;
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
    if (state_->knownToFail(key)) {
        // Answered at once: the view never shows its busy ring for a picture that will not come.
        pending->finish(std::nullopt);
        return ticket;
    }
    if (!isFetchable(url)) {
        qWarning().noquote() << "RemoteImageLoader: refused an address that is not https:" << url.scheme();
        QTimer::singleShot(0, QCoreApplication::instance(), [pending] { pending->finish(std::nullopt); });
        return ticket;
    }

    if (state_->holds > 0) {
        state_->waiting.push_back(State::Waiting{url, key, pending});
        return ticket;
    }
    fetch(url, key, pending);
    return ticket;
}

void RemoteImageLoader::fetch(const QUrl& url, const QString& key, const std::shared_ptr<Pending>& pending) {
    RemoteImageTransport* network = transport();
    if (network == nullptr) {
        QTimer::singleShot(0, QCoreApplication::instance(), [pending] { pending->finish(std::nullopt); });
        return;
    }

    // The disk cache keeps every picture by its address, whatever the server says about caching: a
    // delivery address names one stored picture at one size, which never changes.
    if (const QByteArray stored = network->stored(url); !stored.isEmpty()) {
        if (auto loaded = decode(stored, LoadedImage::Source::disk)) {
            remember(key, *loaded);
            QTimer::singleShot(0, QCoreApplication::instance(), [pending, loaded = std::move(*loaded)]() mutable {
                pending->finish(std::move(loaded));
            });
            return;
        }
        network->forget(url);  // unreadable: fetch it again
    }

    const auto authority = api::trustedCertificateAuthorityFile();
    const QString authorityFile = authority ? QString::fromStdString(authority->string()) : QString();
    auto arrived = [this, network, pending, key, url](RemoteImageTransport::Answer answer) {
        pending->cancel = nullptr;
        if (pending->done) {
            return;
        }
        if (answer.error != 0 || answer.status < 200 || answer.status > 299 || !isFetchable(answer.url)) {
            // The address is not logged: signed addresses carry credentials in their query.
            qWarning().noquote() << "RemoteImageLoader: load from" << answer.url.host() << "failed, error" << answer.error
                                 << "status" << answer.status;
            const bool refused = answer.error == 0 && answer.status >= 400 && answer.status <= 499;
            state_->rememberFailure(key, refused ? refusedPictureMs : failedTransferMs);
            pending->finish(std::nullopt);
            return;
        }
        auto loaded = decode(answer.body, LoadedImage::Source::network);
        if (!loaded) {
            qWarning().noquote() << "RemoteImageLoader: the answer from" << answer.url.host() << "is not a picture we take";
            state_->rememberFailure(key, refusedPictureMs);
            pending->finish(std::nullopt);
            return;
        }
        remember(key, *loaded);
        network->store(url, loaded->data);
        pending->finish(std::move(loaded));
    };
    pending->cancel = network->get(url, authorityFile, transferTimeoutMs, std::move(arrived));
}

}  // namespace tessaloom
