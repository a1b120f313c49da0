// libtessaloom-image-network.so: the remote pictures' transfers and disk cache over QtNetwork, opened
// by RemoteImageLoader on its first picture that is not in memory (see RemoteImageTransport.h).
#include <memory>
#include <utility>

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QDateTime>

#include "Code/Common/UI/RemoteImageTransport.h"

namespace tessaloom {
namespace {

class NetworkImageTransport final : public RemoteImageTransport {
public:
    NetworkImageTransport(const QString& diskCacheFolder, qint64 diskCacheBytes) {
        if (!diskCacheFolder.isEmpty()) {
            disk_ = new QNetworkDiskCache(&manager_);
            disk_->setCacheDirectory(diskCacheFolder);
            disk_->setMaximumCacheSize(diskCacheBytes);
        }
    }

    QByteArray stored(const QUrl& url) override {
        if (disk_ == nullptr) return {};
        const std::unique_ptr<QIODevice> file(disk_->data(url));
        return file ? file->readAll() : QByteArray();
    }

    void forget(const QUrl& url) override {
        if (disk_ != nullptr) disk_->remove(url);
    }

    void store(const QUrl& url, const QByteArray& body) override {
        if (disk_ == nullptr) return;
        QNetworkCacheMetaData meta;
        meta.setUrl(url);
        meta.setSaveToDisk(true);
        meta.setLastModified(QDateTime::currentDateTimeUtc());
        if (QIODevice* device = disk_->prepare(meta)) {
            device->write(body);
            disk_->insert(device);
        }
    }

    Cancel get(const QUrl& url, const QString& authorityFile, int timeoutMilliseconds,
               std::function<void(Answer)> done) override {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setTransferTimeout(timeoutMilliseconds);
        // HTTP/1.1 only. While a new connection negotiates HTTP/2, QtNetwork 6.4 runs a host's
        // requests on that one connection; a transfer ended then (a ticket dropped by a view that
        // scrolled away) leaves the others to that host waiting for good.
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        if (!authorityFile.isEmpty()) {
            // Only the configured authorities, in place of the system's set; an unreadable file trusts none.
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setCaCertificates(QSslCertificate::fromPath(authorityFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString));
            request.setSslConfiguration(tls);
        }
        QNetworkReply* reply = manager_.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, done = std::move(done)] {
            reply->deleteLater();
            if (isConnectionFailure(reply->error())) {
                // The manager keeps a host's connection, with the TLS settings of the request that
                // made it, for the next requests to that host: one made while the backend was down
                // (or served another authority) would fail every later picture with a handshake
                // error. Dropped, the next request connects afresh with the settings of its own.
                manager_.clearConnectionCache();
            }
            Answer answer;
            answer.error = static_cast<int>(reply->error());
            answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            answer.url = reply->url();
            if (reply->error() == QNetworkReply::NoError) answer.body = reply->readAll();
            done(std::move(answer));
        });
        // Deleted, not aborted: the network thread may already have queued the transfer's end (a 404
        // answer) for the reply, and abort() would report "cancelled" first, so that queued error
        // arrives as a second one, which QtNetwork complains about on standard error. Deletion drops
        // what is queued for the reply and its completion, and stops the transfer all the same.
        // Never called from the reply's own finished(): the loader forgets the cancel before the
        // completion runs.
        return [reply = QPointer<QNetworkReply>(reply)] { delete reply.data(); };
    }

private:
    // The transfer never reached a working connection: refused, unreachable, timed out, TLS refused.
    static bool isConnectionFailure(QNetworkReply::NetworkError error) {
        return error != QNetworkReply::NoError && error != QNetworkReply::OperationCanceledError &&
               error < QNetworkReply::ProxyConnectionRefusedError;
    }

    QNetworkAccessManager manager_;
    QNetworkDiskCache* disk_ = nullptr;  // owned by the manager; none without a folder
};

}  // namespace
}  // namespace tessaloom

extern "C" __attribute__((visibility("default"))) tessaloom::RemoteImageTransport* tessaloom_image_network_create(
    int interfaceVersion, const char* diskCacheFolder, long long diskCacheBytes) {
    if (interfaceVersion != tessaloom::remoteimage::interfaceVersion) return nullptr;
    return new tessaloom::NetworkImageTransport(QString::fromUtf8(diskCacheFolder != nullptr ? diskCacheFolder : ""),
                                                static_cast<qint64>(diskCacheBytes));
}
