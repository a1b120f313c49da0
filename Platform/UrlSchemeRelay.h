#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QSocketNotifier;

namespace platform {

// One running Tessaloom per user. The desktop starts the application with a
// "com.norlith.tessaloom:" URL as its argument (the .desktop file's %u); the first instance listens
// on a local socket, and a second launch hands its URL over and exits.
//
// The socket lives in a folder only the user can enter. A lock file held by the first instance
// decides who that is; a lock or socket left behind by a crash is taken over by the next start.
// Only URLs of our scheme, within maxLength, pass in either direction.
//
// Plain Unix-domain sockets and flock(2), watched by QtCore's socket notifier: the relay decides a
// launch's role before any window, and QtNetwork (with the Kerberos and proxy libraries it maps)
// would cost every start more than the relay itself does.
//
// The hand-over is one request line and one answer: a launch sends "open <url>" (or "show" when it
// has no link), and the first instance answers "ok" once it has taken the request (its handlers
// have run). A launch counts as handed over only on that answer, waited for at most
// answerMilliseconds; bytes that merely reached the socket's buffer prove nothing. Only such a
// request raises the window; any other line is answered "refused" and closed.
//
// Nothing another local program does stops the relay for the session: every connection is closed
// idleMilliseconds after it was accepted, whatever it sends meanwhile; at most maxConnections are
// open at once, and a new one past that evicts the oldest (one that has sent nothing first), so
// connections held open or made again and again never lock a launch out; and when the server stops
// (a descriptor limit hit while accepting, its socket file removed or replaced) it logs one line and
// listens again.
class UrlSchemeRelay {
public:
    static constexpr const char* scheme = "com.norlith.tessaloom";
    static constexpr std::size_t maxLength = 4096;
    static constexpr int idleMilliseconds = 2000;
    static constexpr int maxConnections = 64;
    static constexpr int answerMilliseconds = 3000;

    enum class Role {
        primary,     // this instance listens; keep running
        handedOver,      // the running instance took the URL (or the request to show itself); exit now
        failed,          // no relay: run on without one
        handOverFailed,  // an instance runs but did not answer that it took the request: exit with an error
    };

    // `folder` defaults to $XDG_RUNTIME_DIR/<bundle id> (or a per-user folder in the temporary
    // folder without one).
    explicit UrlSchemeRelay(std::filesystem::path folder = {});
    ~UrlSchemeRelay();
    UrlSchemeRelay(const UrlSchemeRelay&) = delete;
    UrlSchemeRelay& operator=(const UrlSchemeRelay&) = delete;

    // The URL among a launch's arguments (not counting the program name), when one passes.
    static std::optional<std::string> urlArgument(const std::vector<std::string>& arguments);
    static bool accepts(const std::string& url);

    // Becomes the first instance, or hands the URL among `arguments` to it. Needs a Qt application
    // object; the first instance receives URLs in its event loop. With `listenNow` false the first
    // instance holds the lock but opens its socket only at startListening() (after its window
    // shows): a later launch meanwhile finds no socket and tries again for about two seconds, so
    // its link still arrives.
    Role start(const std::vector<std::string>& arguments, bool listenNow = true);
    // Opens the first instance's socket when start() left it closed (again: nothing happens). False
    // when it cannot: the application runs on without a relay.
    bool startListening();

    // The URL given at this instance's own launch, once; nothing afterwards.
    std::optional<std::string> takeLaunchURL();
    // Receives every URL a later launch hands over, on the thread of the event loop.
    void setHandler(std::function<void(const std::string&)> handler);
    // Told of every later launch, with or without a URL, as it connects (before its URL, if any,
    // reaches the handler), on the thread of the event loop.
    void setLaunchedAgainHandler(std::function<void()> handler);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path socketPath() const;

private:
    struct Connection;

    bool prepareFolder() const;
    bool takeLock();
    enum class HandOver { taken, unreachable, unanswered };
    HandOver handOver(const std::optional<std::string>& url) const;
    bool listen();
    bool listensOnOwnSocket() const;
    void closeServer();
    void keepListening();
    void acceptPending();
    void receive(std::list<Connection>::iterator connection);
    void answer(std::list<Connection>::iterator connection, const std::string& line);
    void closeConnection(std::list<Connection>::iterator connection);

    std::filesystem::path folder_;
    int lockDescriptor_ = -1;          // holds the flock while this is the first instance
    int serverDescriptor_ = -1;        // the listening socket, while it listens
    std::unique_ptr<QObject> context_; // parent of the notifiers and timers, while listening
    QSocketNotifier* serverNotifier_ = nullptr;
    std::list<Connection> connections_;
    std::string serverError_;          // why the server last closed
    std::uint64_t socketDevice_ = 0;   // of the socket file this server listens on
    std::uint64_t socketInode_ = 0;
    bool stopped_ = false;             // the server is down and this was logged once
    std::optional<std::string> launchURL_;
    std::function<void(const std::string&)> handler_;
    std::function<void()> launchedAgain_;
};

}  // namespace platform
