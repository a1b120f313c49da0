#include "Platform/UrlSchemeRelay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QUrl>

#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr int connectMilliseconds = 2000;
constexpr int connectAttempts = 5;

fs::path defaultFolder() {
    auto identifier = BundleInfo::main().bundleIdentifier();
    if (identifier.empty()) identifier = "tessaloom";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && fs::path(runtime).is_absolute()) {
        return fs::path(runtime) / identifier;
    }
    return PlatformPaths::temporary() / (identifier + "-" + std::to_string(::getuid()));
}

}  // namespace

UrlSchemeRelay::UrlSchemeRelay(fs::path folder) : folder_(folder.empty() ? defaultFolder() : std::move(folder)) {}

UrlSchemeRelay::~UrlSchemeRelay() {
    if (server_) server_->close();
    context_.reset();
}

fs::path UrlSchemeRelay::socketPath() const { return folder_ / "url-relay"; }

bool UrlSchemeRelay::accepts(const std::string& url) {
    if (url.empty() || url.size() > maxLength) return false;
    for (const char c : url) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme().toLower() == QLatin1String(scheme);
}

std::optional<std::string> UrlSchemeRelay::urlArgument(const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments) {
        if (accepts(argument)) return argument;
    }
    return std::nullopt;
}

bool UrlSchemeRelay::prepareFolder() const {
    ::mkdir(folder_.c_str(), 0700);
    struct stat status {};
    // Another user's folder, or one others may enter, could hand us their socket.
    if (::lstat(folder_.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) return false;
    if ((status.st_mode & 0077) != 0 && ::chmod(folder_.c_str(), 0700) != 0) return false;
    return true;
}

UrlSchemeRelay::Role UrlSchemeRelay::start(const std::vector<std::string>& arguments) {
    const auto url = urlArgument(arguments);
    if (!prepareFolder()) {
        launchURL_ = url;
        return Role::failed;
    }
    for (int attempt = 0; attempt < connectAttempts; ++attempt) {
        auto lock = std::make_unique<QLockFile>(QString::fromStdString((folder_ / "url-relay.lock").string()));
        // tryLock removes a lock whose process has gone (a crash), so a crash never blocks a start.
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            QLocalServer::removeServer(QString::fromStdString(socketPath().string()));
            context_ = std::make_unique<QObject>();
            server_ = new QLocalServer(context_.get());
            server_->setSocketOptions(QLocalServer::UserAccessOption);
            if (!server_->listen(QString::fromStdString(socketPath().string()))) {
                launchURL_ = url;
                return Role::failed;
            }
            QObject::connect(server_, &QLocalServer::newConnection, context_.get(), [this] { receive(); });
            launchURL_ = url;
            return Role::primary;
        }
        // The first instance may still be starting its server.
        if (handOver(url)) return Role::handedOver;
    }
    launchURL_ = url;
    return Role::failed;
}

bool UrlSchemeRelay::handOver(const std::optional<std::string>& url) const {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath().string()));
    if (!socket.waitForConnected(connectMilliseconds)) return false;
    if (url) {
        socket.write(QByteArray::fromStdString(*url + "\n"));
        if (!socket.waitForBytesWritten(connectMilliseconds)) return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(connectMilliseconds);
    return true;
}

void UrlSchemeRelay::receive() {
    while (auto* socket = server_->nextPendingConnection()) {
        if (launchedAgain_) launchedAgain_();
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            for (;;) {
                const auto end = buffer->indexOf('\n');
                if (end < 0) break;
                const std::string line = buffer->left(end).toStdString();
                buffer->remove(0, end + 1);
                if (accepts(line) && handler_) handler_(line);
            }
            // A peer that never ends its line does not get to fill our memory.
            if (static_cast<std::size_t>(buffer->size()) > maxLength) socket->abort();
        });
    }
}

std::optional<std::string> UrlSchemeRelay::takeLaunchURL() { return std::exchange(launchURL_, std::nullopt); }

void UrlSchemeRelay::setHandler(std::function<void(const std::string&)> handler) { handler_ = std::move(handler); }

void UrlSchemeRelay::setLaunchedAgainHandler(std::function<void()> handler) { launchedAgain_ = std::move(handler); }

}  // namespace platform
