#include "Platform/UrlSchemeRelay.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include <QObject>
#include <QSocketNotifier>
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
// Launches waiting for the first instance to accept them.
constexpr int relayBacklog = 50;

fs::path defaultFolder() {
    auto identifier = BundleInfo::main().bundleIdentifier();
    if (identifier.empty()) identifier = "tessaloom";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && fs::path(runtime).is_absolute()) {
        return fs::path(runtime) / identifier;
    }
    return PlatformPaths::temporary() / (identifier + "-" + std::to_string(::getuid()));
}

// The socket's address; none when the path does not fit one.
std::optional<sockaddr_un> relayAddress(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.empty() || text.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

}  // namespace

// A later launch connected to the first instance: what it has sent of its line so far.
struct UrlSchemeRelay::Connection {
    int descriptor = -1;
    QSocketNotifier* notifier = nullptr;  // owns the idle timer
    QTimer* idle = nullptr;
    std::string buffer;
};

UrlSchemeRelay::UrlSchemeRelay(fs::path folder) : folder_(folder.empty() ? defaultFolder() : std::move(folder)) {}

UrlSchemeRelay::~UrlSchemeRelay() {
    // The socket file goes while the lock is still held, and only when it is still this server's:
    // a file put there by anyone else is not ours to remove.
    if (serverDescriptor_ >= 0 && listensOnOwnSocket()) ::unlink(socketPath().c_str());
    context_.reset();  // the notifiers go before their descriptors
    for (const auto& connection : connections_) ::close(connection.descriptor);
    connections_.clear();
    if (serverDescriptor_ >= 0) ::close(serverDescriptor_);
    if (lockDescriptor_ >= 0) ::close(lockDescriptor_);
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

// An exclusive flock on the lock file, held as long as this instance runs. The kernel lets it go when
// the process ends, however it ends, so a crash never blocks the next start; and nothing is written
// or synced to take it, so deciding the role costs no disk wait before the window. The file itself
// stays: removing it could let two launches lock two different files.
bool UrlSchemeRelay::takeLock() {
    const int descriptor = ::open((folder_ / "url-relay.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return false;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return false;
    }
    lockDescriptor_ = descriptor;
    return true;
}

UrlSchemeRelay::Role UrlSchemeRelay::start(const std::vector<std::string>& arguments, bool listenNow) {
    const auto url = urlArgument(arguments);
    if (!prepareFolder()) {
        launchURL_ = url;
        return Role::failed;
    }
    for (int attempt = 0; attempt < connectAttempts; ++attempt) {
        if (takeLock()) {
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
    if (lockDescriptor_ < 0) return false;
    if (context_) return true;
    context_ = std::make_unique<QObject>();
    if (!listen()) {
        context_.reset();
        return false;
    }
    auto* watch = new QTimer(context_.get());
    QObject::connect(watch, &QTimer::timeout, context_.get(), [this] { keepListening(); });
    watch->start(watchMilliseconds);
    return true;
}

// Listens on a fresh socket file and remembers which file that is. Only the lock holder calls this,
// so whatever is at the socket's path is ours to replace.
bool UrlSchemeRelay::listen() {
    const auto address = relayAddress(socketPath());
    if (!address) {
        serverError_ = "the socket's path is too long";
        return false;
    }
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        serverError_ = std::strerror(errno);
        return false;
    }
    ::unlink(address->sun_path);
    // Only the user may connect; the folder already keeps everyone else out, the file's mode says so too.
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::chmod(address->sun_path, S_IRWXU) != 0 || ::listen(descriptor, relayBacklog) != 0) {
        serverError_ = std::strerror(errno);
        ::close(descriptor);
        return false;
    }
    struct stat status {};
    if (::lstat(address->sun_path, &status) == 0) {
        socketDevice_ = static_cast<std::uint64_t>(status.st_dev);
        socketInode_ = static_cast<std::uint64_t>(status.st_ino);
    }
    serverDescriptor_ = descriptor;
    // From here on only notifiers and timers are called (as such and as objects), also when the
    // process has run out of descriptors. The undefined-behaviour sanitizer checks the first call of
    // each kind through a pipe, which it cannot open then: so a notifier is called both ways now,
    // while descriptors are free (the watch timer already was).
    serverNotifier_ = new QSocketNotifier(static_cast<qintptr>(descriptor), QSocketNotifier::Read);
    serverNotifier_->setParent(context_.get());
    serverNotifier_->setEnabled(true);
    QObject::connect(serverNotifier_, &QSocketNotifier::activated, context_.get(), [this] { acceptPending(); });
    return true;
}

bool UrlSchemeRelay::listensOnOwnSocket() const {
    struct stat status {};
    return serverDescriptor_ >= 0 && ::lstat(socketPath().c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           static_cast<std::uint64_t>(status.st_dev) == socketDevice_ &&
           static_cast<std::uint64_t>(status.st_ino) == socketInode_;
}

void UrlSchemeRelay::closeServer() {
    if (serverNotifier_) {
        serverNotifier_->setEnabled(false);
        serverNotifier_->deleteLater();  // it may be the one whose signal runs now
        serverNotifier_ = nullptr;
    }
    if (serverDescriptor_ >= 0) ::close(serverDescriptor_);
    serverDescriptor_ = -1;
}

// A server that could not accept (out of descriptors, say) has closed, and a removed or replaced
// socket file leaves it listening where no later launch can reach it: either way it listens anew.
void UrlSchemeRelay::keepListening() {
    if (listensOnOwnSocket()) return;
    if (!stopped_) {
        qWarning("The URL relay stopped listening (%s); listening again.",
                 serverDescriptor_ >= 0 ? "its socket file is gone" : serverError_.c_str());
        stopped_ = true;
    }
    closeServer();
    if (listen()) stopped_ = false;
}

bool UrlSchemeRelay::handOver(const std::optional<std::string>& url) const {
    const auto address = relayAddress(socketPath());
    if (!address) return false;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return false;
    // A first instance whose backlog is full makes connect() wait, as a slow one makes send() wait:
    // the send time limit bounds both.
    const timeval limit{connectMilliseconds / 1000, (connectMilliseconds % 1000) * 1000};
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    bool delivered = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    if (delivered && url) {
        const std::string line = *url + "\n";
        std::size_t sent = 0;
        while (delivered && sent < line.size()) {
            const auto written = ::send(descriptor, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (written > 0) {
                sent += static_cast<std::size_t>(written);
            } else if (written < 0 && errno == EINTR) {
                continue;
            } else {
                delivered = false;
            }
        }
    }
    ::close(descriptor);
    return delivered;
}

void UrlSchemeRelay::acceptPending() {
    for (;;) {
        const int descriptor = ::accept4(serverDescriptor_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            // The connection stays queued and the notifier would fire again at once: the server
            // closes, and the watch reports it and listens again.
            serverError_ = std::strerror(errno);
            closeServer();
            return;
        }
        if (connections_.size() >= static_cast<std::size_t>(maxConnections)) {
            ::close(descriptor);
            continue;
        }
        if (launchedAgain_) launchedAgain_();
        const auto connection = connections_.insert(connections_.end(), Connection{});
        connection->descriptor = descriptor;
        connection->notifier = new QSocketNotifier(static_cast<qintptr>(descriptor), QSocketNotifier::Read, context_.get());
        QObject::connect(connection->notifier, &QSocketNotifier::activated, connection->notifier,
                         [this, connection] { receive(connection); });
        // A peer that connects and says nothing (or never ends its line) is closed, so idle
        // connections cannot use up the server's descriptors.
        connection->idle = new QTimer(connection->notifier);
        connection->idle->setSingleShot(true);
        QObject::connect(connection->idle, &QTimer::timeout, connection->notifier,
                         [this, connection] { closeConnection(connection); });
        connection->idle->start(idleMilliseconds);
    }
}

void UrlSchemeRelay::receive(std::list<Connection>::iterator connection) {
    std::vector<std::string> lines;
    bool open = true;
    for (;;) {
        char chunk[maxLength + 1];
        const auto count = ::read(connection->descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (count <= 0) {  // the peer is done (or gone): a line it never ended is dropped
            open = false;
            break;
        }
        auto& buffer = connection->buffer;
        buffer.append(chunk, static_cast<std::size_t>(count));
        for (auto end = buffer.find('\n'); end != std::string::npos; end = buffer.find('\n')) {
            lines.push_back(buffer.substr(0, end));
            buffer.erase(0, end + 1);
            connection->idle->start(idleMilliseconds);
        }
        // A peer that never ends its line does not get to fill our memory.
        if (buffer.size() > maxLength) {
            open = false;
            break;
        }
    }
    if (!open) closeConnection(connection);
    // Handed on once the connection is settled: a handler may run an event loop of its own.
    for (const auto& line : lines) {
        if (accepts(line) && handler_) handler_(line);
    }
}

void UrlSchemeRelay::closeConnection(std::list<Connection>::iterator connection) {
    connection->notifier->setEnabled(false);
    connection->idle->stop();
    connection->notifier->deleteLater();  // it, or its timer, may be the one whose signal runs now
    ::close(connection->descriptor);
    connections_.erase(connection);
}

std::optional<std::string> UrlSchemeRelay::takeLaunchURL() { return std::exchange(launchURL_, std::nullopt); }

void UrlSchemeRelay::setHandler(std::function<void(const std::string&)> handler) { handler_ = std::move(handler); }

void UrlSchemeRelay::setLaunchedAgainHandler(std::function<void()> handler) { launchedAgain_ = std::move(handler); }

}  // namespace platform
