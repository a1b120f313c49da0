#include "Platform/UrlSchemeRelay.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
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
        // The first instance may still be starting its server, or re-opening it. A request it
        // received but did not answer is not sent again: it may still act on it.
        switch (handOver(url)) {
            case HandOver::taken: return Role::handedOver;
            case HandOver::unanswered: return Role::handOverFailed;
            case HandOver::unreachable: break;
        }
        if (attempt + 1 < connectAttempts) std::this_thread::sleep_for(attemptPause);
    }
    launchURL_ = url;
    return Role::handOverFailed;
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

UrlSchemeRelay::HandOver UrlSchemeRelay::handOver(const std::optional<std::string>& url) const {
    const auto address = relayAddress(socketPath());
    if (!address) return HandOver::unreachable;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return HandOver::unreachable;
    struct Closing {
        int descriptor;
        ~Closing() { ::close(descriptor); }
    } closing{descriptor};
    // A first instance whose backlog is full makes connect() wait, as a slow one makes send() wait:
    // the send time limit bounds both; the receive limit bounds the wait for the answer.
    const timeval sendLimit{connectMilliseconds / 1000, (connectMilliseconds % 1000) * 1000};
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        return HandOver::unreachable;
    }
    const std::string line = (url ? "open " + *url : std::string("show")) + "\n";
    std::size_t sent = 0;
    while (sent < line.size()) {
        const auto written = ::send(descriptor, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (written > 0) {
            sent += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            // Nothing or part of a line: the first instance never acts on an unended line.
            return sent == 0 ? HandOver::unreachable : HandOver::unanswered;
        }
    }
    // The answer, within answerMilliseconds in all.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerMilliseconds);
    std::string answer;
    while (answer.find('\n') == std::string::npos && answer.size() < 64) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return HandOver::unanswered;
        const timeval receiveLimit{static_cast<time_t>(left.count() / 1000000), static_cast<suseconds_t>(left.count() % 1000000)};
        ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &receiveLimit, sizeof receiveLimit);
        char chunk[64];
        const auto count = ::recv(descriptor, chunk, sizeof chunk, 0);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return HandOver::unanswered;
        answer.append(chunk, static_cast<std::size_t>(count));
    }
    return answer.starts_with("ok\n") ? HandOver::taken : HandOver::unanswered;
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
            // The oldest that has sent nothing yet goes (else the oldest): a program holding
            // connections open, or making them again and again, never locks a launch out.
            auto oldest = std::find_if(connections_.begin(), connections_.end(), [](const Connection& open) {
                char next = 0;
                return open.buffer.empty() && ::recv(open.descriptor, &next, 1, MSG_PEEK | MSG_DONTWAIT) < 0;
            });
            closeConnection(oldest == connections_.end() ? connections_.begin() : oldest);
        }
        const auto connection = connections_.insert(connections_.end(), Connection{});
        connection->descriptor = descriptor;
        connection->notifier = new QSocketNotifier(static_cast<qintptr>(descriptor), QSocketNotifier::Read, context_.get());
        QObject::connect(connection->notifier, &QSocketNotifier::activated, connection->notifier,
                         [this, connection] { receive(connection); });
        // Every connection goes idleMilliseconds after it came, whatever it sends meanwhile, so
        // connections kept alive cannot use up the server's descriptors.
        connection->idle = new QTimer(connection->notifier);
        connection->idle->setSingleShot(true);
        QObject::connect(connection->idle, &QTimer::timeout, connection->notifier,
                         [this, connection] { closeConnection(connection); });
        connection->idle->start(idleMilliseconds);
    }
}

void UrlSchemeRelay::receive(std::list<Connection>::iterator connection) {
    std::optional<std::string> line;
    for (;;) {
        char chunk[maxLength + 16];
        const auto count = ::read(connection->descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (count <= 0) {  // the peer is done (or gone): a line it never ended is dropped
            closeConnection(connection);
            return;
        }
        auto& buffer = connection->buffer;
        buffer.append(chunk, static_cast<std::size_t>(count));
        if (const auto end = buffer.find('\n'); end != std::string::npos) {
            line = buffer.substr(0, end);
            break;
        }
        // A peer that never ends its line does not get to fill our memory.
        if (buffer.size() > maxLength + 16) {
            closeConnection(connection);
            return;
        }
    }
    if (line) answer(connection, *line);
}

// One request per connection: it is taken (the handlers run), answered and closed.
void UrlSchemeRelay::answer(std::list<Connection>::iterator connection, const std::string& line) {
    std::optional<std::string> url;
    bool request = line == "show";
    if (line.starts_with("open ")) {
        url = line.substr(5);
        request = accepts(*url);
    }
    const int descriptor = connection->descriptor;
    // Settled before the handlers run: a handler may run an event loop of its own.
    connection->notifier->setEnabled(false);
    connection->idle->stop();
    connection->notifier->deleteLater();
    connections_.erase(connection);
    if (request) {
        if (launchedAgain_) launchedAgain_();
        if (url && handler_) handler_(*url);
    }
    const std::string reply = request ? "ok\n" : "refused\n";
    // A short answer into an empty socket buffer; a peer that is gone just misses it.
    (void)::send(descriptor, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(descriptor);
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
