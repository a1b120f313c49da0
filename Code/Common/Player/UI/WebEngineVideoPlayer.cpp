/*
 * Shows one video page in a web view with a profile of its own, and controls its requests,
 * navigation, loading time and reloads. The constructor creates the profile, the interceptor and
 * the page, connects the timer and the load signals, and then loads either the requested address
 * or the supplied error page. Load failures and renderer exits go to budget_, whose decision react
 * turns into nothing, a fresh load or giving up.
 */
#include "Code/Common/Player/UI/WebEngineVideoPlayer.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace tessaloom {

// Sets the player's headers on the request for its own page, and shows every request to the observer.
class WebEngineVideoPlayer::Interceptor : public QWebEngineUrlRequestInterceptor {
public:
    Interceptor(QUrl address, std::vector<std::pair<std::string, std::string>> headers, VideoRequestObserver observer,
                QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent),
          address_(std::move(address)),
          headers_(std::move(headers)),
          observer_(std::move(observer)) {}

    // Headers go only on the main-frame request whose URL equals address_ exactly; scripts, images
    // and inner frames go without. The observer receives the headers that were added, or an empty
    // list. With no address to load, address_ is empty and no request matches.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        static const std::vector<std::pair<std::string, std::string>> none;
        const bool ownPage = !address_.isEmpty() && info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
                             info.requestUrl() == address_;
        if (ownPage) {
            for (const auto& [name, value] : headers_) {
                info.setHttpHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
            }
        }
        if (observer_) observer_(info, ownPage ? headers_ : none);
    }

private:
    QUrl address_;
    std::vector<std::pair<std::string, std::string>> headers_;
    VideoRequestObserver observer_;
};

// Keeps the page on the embed host (see videoNavigation).
class WebEngineVideoPlayer::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, const YouTubePlayerView::EngineRequest& request, QObject* parent)
        : QWebEnginePage(profile, parent), request_(request) {}

    bool showsErrorPage = false;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        // A data: address passes as the player's own error page only while one is being shown, and
        // not when it comes from a clicked link.
        const bool ownErrorPage =
            showsErrorPage && url.scheme() == QLatin1String("data") && type != NavigationTypeLinkClicked;
        switch (videoNavigation(url.toString().toStdString(), type == NavigationTypeLinkClicked, isMainFrame,
                                ownErrorPage, request_.hosts)) {
            case VideoNavigation::allow: return true;
            // The view itself stays where it is; without a handler the click has no effect.
            case VideoNavigation::openInBrowser:
                if (request_.openInBrowser) request_.openInBrowser(url.toString().toStdString());
                return false;
            case VideoNavigation::refuse: return false;
        }
        return false;
    }

private:
    // Refers to the player's own member, so the page must not outlive the player; the destructor
    // deletes it before the members go.
    const YouTubePlayerView::EngineRequest& request_;
};

WebEngineVideoPlayer::WebEngineVideoPlayer(YouTubePlayerView::EngineRequest request, VideoRequestObserver observer,
                                           QWidget* parent)
    : QWebEngineView(parent), request_(std::move(request)) {
    setObjectName(QStringLiteral("webEngineVideoPlayer"));
    // A profile without a storage name is off the record: cookies, cache and storage stay in memory.
    profile_ = new QWebEngineProfile(this);
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    const QUrl address = request_.load.address
                             ? QUrl(QString::fromStdString(*request_.load.address), QUrl::StrictMode)
                             : QUrl();
    interceptor_ = new Interceptor(address, videoRequestHeaders(request_.bundleIdentifier), std::move(observer), this);
    profile_->setUrlRequestInterceptor(interceptor_);

    page_ = new Page(profile_, request_, this);
    // Lets the video start without a click or key press first.
    page_->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    page_->setAudioMuted(request_.isMuted);
    page_->setBackgroundColor(Qt::black);
    setPage(page_);

    timeout_.setSingleShot(true);
    timeout_.setInterval(videoLoadTimeoutSeconds * 1000);
    // Using page_ as the context drops this connection when the page is deleted.
    connect(&timeout_, &QTimer::timeout, page_, [this] { page_->triggerAction(QWebEnginePage::Stop); });
    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
            // Starting a running timer restarts it, so each load gets the full time.
            case QWebEngineLoadingInfo::LoadStartedStatus: timeout_.start(); break;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
                timeout_.stop();
                budget_.loaded();
                break;
            // A stop is not counted as a failure: budget_ is not told, so it does not by itself
            // cause a reload.
            case QWebEngineLoadingInfo::LoadStoppedStatus: timeout_.stop(); break;
            case QWebEngineLoadingInfo::LoadFailedStatus:
                timeout_.stop();
                react(budget_.loadFailed(info.errorString().toStdString()));
                break;
        }
    });
    // Covers a renderer that ends after the page has loaded, when no load signal would report it.
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus, int) { react(budget_.rendererEnded()); });

    address_ = address;
    // Set before loading, because setHtml navigates to a data: address that
    // acceptNavigationRequest must recognise as the player's own.
    page_->showsErrorPage = !request_.load.address.has_value();
    loadOwnPage();
}

// Serves the first load and each reload, so both start from request_ and not from whatever the
// view holds at the time.
void WebEngineVideoPlayer::loadOwnPage() {
    if (request_.load.address) {
        page_->load(address_);
    } else {
        page_->setHtml(QString::fromStdString(request_.load.errorPage), QUrl());
    }
}

WebEngineVideoPlayer::~WebEngineVideoPlayer() {
    // The page must go before the profile it uses.
    timeout_.stop();
    // The view lets go of the page before it is deleted. Both page and profile are also children
    // of this widget, but leaving them to QObject's clean-up could delete the profile first.
    setPage(nullptr);
    delete page_;
    profile_->setUrlRequestInterceptor(nullptr);
    delete profile_;
}

void WebEngineVideoPlayer::react(VideoReloadBudget::Decision decision) {
    switch (decision) {
        case VideoReloadBudget::Decision::keep: return;
        case VideoReloadBudget::Decision::reload:
            // Not from inside the page's own signal. The page is loaded afresh rather than reloaded:
            // after a failure the page that was committed is the engine's error page, not ours.
            QTimer::singleShot(0, page_, [this] { loadOwnPage(); });
            return;
        case VideoReloadBudget::Decision::giveUp:
            // The timer is stopped before gaveUp is called, so no timeout is pending when the
            // handler runs. Without a handler the view just stays stopped.
            timeout_.stop();
            page_->triggerAction(QWebEnginePage::Stop);
            if (request_.gaveUp) request_.gaveUp();
            return;
    }
}

}  // namespace tessaloom
