#include "Platform/UrlSchemeRelay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr int connectMilliseconds = 2000;
constexpr int connectAttempts = 5;
// Between attempts a running instance may be re-opening its server; a pause lets it.
constexpr auto attemptPause = std::chrono::milliseconds(400);
// How often the first instance checks that its server still listens on its own socket file.
constexpr int watchMilliseconds = 250;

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

UrlSchemeRelay::Role UrlSchemeRelay::start(const std::vector<std::string>& arguments, bool listenNow) {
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
            launchURL_ = url;
            if (listenNow && !startListening()) return Role::failed;
            return Role::primary;
        }
        // The first instance may still be starting its server, or re-opening it.
        if (handOver(url)) return Role::handedOver;
        if (attempt + 1 < connectAttempts) std::this_thread::sleep_for(attemptPause);
    }
    launchURL_ = url;
    return Role::failed;
}

bool UrlSchemeRelay::startListening() {
    if (!lock_) return false;
    if (server_) return true;
    context_ = std::make_unique<QObject>();
    server_ = new QLocalServer(context_.get());
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!listen()) {
        server_ = nullptr;
        context_.reset();
        return false;
    }
    QObject::connect(server_, &QLocalServer::newConnection, context_.get(), [this] { receive(); });
    auto* watch = new QTimer(context_.get());
    QObject::connect(watch, &QTimer::timeout, context_.get(), [this] { keepListening(); });
    watch->start(watchMilliseconds);
    return true;
}

// Listens on a fresh socket file and remembers which file that is. Only the lock holder calls this,
// so whatever is at the socket's path is ours to replace.
bool UrlSchemeRelay::listen() {
    const QString path = QString::fromStdString(socketPath().string());
    QLocalServer::removeServer(path);
    if (!server_->listen(path)) return false;
    struct stat status {};
    if (::lstat(socketPath().c_str(), &status) == 0) {
        socketDevice_ = static_cast<std::uint64_t>(status.st_dev);
        socketInode_ = static_cast<std::uint64_t>(status.st_ino);
    }
    return true;
}

// QLocalServer closes itself for good when accepting fails (out of descriptors, say), and a
// removed or replaced socket file leaves it listening where no later launch can reach it.
void UrlSchemeRelay::keepListening() {
    struct stat status {};
    const bool ours = ::lstat(socketPath().c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
                      static_cast<std::uint64_t>(status.st_dev) == socketDevice_ &&
                      static_cast<std::uint64_t>(status.st_ino) == socketInode_;
    if (server_->isListening() && ours) return;
    if (!stopped_) {
        qWarning("The URL relay stopped listening (%s); listening again.",
                 server_->isListening() ? "its socket file is gone" : qUtf8Printable(server_->errorString()));
        stopped_ = true;
    }
    server_->close();
    if (listen()) stopped_ = false;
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
        // Connections are the server's children until they are deleted; closed ones do not count.
        int open = 0;
        for (const auto* other : server_->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly)) {
            if (other != socket && other->state() != QLocalSocket::UnconnectedState) ++open;
        }
        if (open >= maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (launchedAgain_) launchedAgain_();
        auto buffer = std::make_shared<QByteArray>();
        // A peer that connects and says nothing (or never ends its line) is closed, so idle
        // connections cannot use up the server's descriptors.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        QObject::connect(idle, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        idle->start(idleMilliseconds);
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer, idle] {
            buffer->append(socket->readAll());
            for (;;) {
                const auto end = buffer->indexOf('\n');
                if (end < 0) break;
                const std::string line = buffer->left(end).toStdString();
                buffer->remove(0, end + 1);
                idle->start(idleMilliseconds);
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
