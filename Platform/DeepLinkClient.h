#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The deep-link service's client. It is started with its key and contacts no service on Linux, so
// its three notifications are never raised by the client itself; tests raise them with post() to
// drive the application's handlers. URLs opened through the URL scheme arrive via UrlSchemeRelay.
class DeepLinkClient {
public:
    enum class Notification { sessionWillStart, sessionDidStart, openedURLWithSession };

    // What a notification carries: the URL entry, the session's data and, with a session, its link
    // content (where "~referring_link" is found).
    struct UserInfo {
        std::optional<std::string> url;
        std::map<std::string, std::string> sessionData;
        std::optional<std::map<std::string, std::string>> linkContent;
    };

    using Observer = std::function<void(Notification, const std::optional<UserInfo>&)>;

    static DeepLinkClient& shared() {
        static DeepLinkClient client;
        return client;
    }

    void start(const std::string& key) {
        const std::lock_guard lock(mutex_);
        key_ = key;
        started_ = true;
    }
    bool isStarted() const {
        const std::lock_guard lock(mutex_);
        return started_;
    }
    std::string key() const {
        const std::lock_guard lock(mutex_);
        return key_;
    }

    // Observers stay registered for the life of the client and are called in registration order.
    void addObserver(Observer observer) {
        const std::lock_guard lock(mutex_);
        observers_.push_back(std::move(observer));
    }

    void post(Notification notification, const std::optional<UserInfo>& userInfo) {
        std::vector<Observer> observers;
        {
            const std::lock_guard lock(mutex_);
            observers = observers_;
        }
        for (const auto& observer : observers) observer(notification, userInfo);
    }

private:
    mutable std::mutex mutex_;
    bool started_ = false;
    std::string key_;
    std::vector<Observer> observers_;
};

}  // namespace platform
