/*
 * Puts the video player's rules to the test as plain calls, with no window or web view: which
 * headers a request carries, whether a failed page is loaded again, where a navigation may go and
 * whether the engine may start. Most cases are rows of a table, independent of one another. Only
 * the reload budget keeps state between calls, so each of its rows starts with a fresh budget and
 * plays its events in order. The user id and the environment are handed in as arguments, which
 * lets the root cases run under an ordinary account.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Code/Common/CustomViews/VideoPlayerRules.h"

namespace tessaloom {
namespace {

TEST(VideoPlayerRulesTest, HeadersWithAndWithoutABundleIdentifier) {
    using Headers = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(videoRequestHeaders("com.norlith.Tessaloom"),
              (Headers{{"Referer", "com.norlith.Tessaloom"}, {"Referrer-Policy", "strict-origin-when-cross-origin"}}));
    // Without an identifier the Referer is left out altogether, not sent with an empty value,
    // while the policy header stays. Comparing vectors also fixes the order of the headers.
    EXPECT_EQ(videoRequestHeaders(""), (Headers{{"Referrer-Policy", "strict-origin-when-cross-origin"}}));
}

TEST(VideoPlayerRulesTest, ReloadsAreCappedInARowAndALoadResetsTheCount) {
    using D = VideoReloadBudget::Decision;
    enum class Event { failed153, failedOther, rendererEnded, loaded };
    // Three reloads in a row are granted, and both causes draw on the same count: an ended
    // renderer, a 153 and another ended renderer use it up, so the fourth event gives up. With a
    // load after two failures the count starts again, and three more failures still reload. A
    // different failure is answered with keep.
    const struct {
        std::vector<Event> events;
        std::vector<D> decisions;  // one per event that is not a load
    } cases[] = {
        {{Event::failedOther}, {D::keep}},
        {{Event::failed153, Event::failed153, Event::failed153, Event::failed153}, {D::reload, D::reload, D::reload, D::giveUp}},
        {{Event::rendererEnded, Event::failed153, Event::rendererEnded, Event::rendererEnded},
         {D::reload, D::reload, D::reload, D::giveUp}},
        {{Event::failed153, Event::failed153, Event::loaded, Event::failed153, Event::failed153, Event::failed153},
         {D::reload, D::reload, D::reload, D::reload, D::reload}},
        {{Event::failed153, Event::failedOther, Event::failed153}, {D::reload, D::keep, D::reload}},
    };
    for (const auto& c : cases) {
        VideoReloadBudget budget;
        std::vector<D> decisions;
        for (Event event : c.events) {
            switch (event) {
                // Both failures go through the same method and differ only in their message, so
                // the budget has to recognise a 153 from the text.
                case Event::failed153: decisions.push_back(budget.loadFailed("Error 153: the referrer is missing")); break;
                case Event::failedOther: decisions.push_back(budget.loadFailed("net::ERR_BLOCKED_BY_CLIENT")); break;
                case Event::rendererEnded: decisions.push_back(budget.rendererEnded()); break;
                case Event::loaded: budget.loaded(); break;
            }
        }
        EXPECT_EQ(decisions, c.decisions) << c.events.size() << " events";
    }
}

TEST(VideoPlayerRulesTest, NavigationStaysOnTheEmbedHost) {
    const VideoHosts hosts{"embed.example.org", "videos.example", "vid.example"};
    // The same watch address opens in the browser after a click and is refused without one, and
    // the same data: page passes only as the player's own error page. Host names are compared
    // without regard to case but up to their end: embed.example.org.evil.example begins with the
    // embed host and is still refused.
    const struct {
        const char* url;
        bool userClicked;
        bool isMainFrame;
        bool ownErrorPage;
        VideoNavigation expected;
    } cases[] = {
        {"https://embed.example.org/embed/abc?autoplay=0", false, true, false, VideoNavigation::allow},
        {"https://EMBED.example.org/embed/abc", true, true, false, VideoNavigation::allow},
        {"http://embed.example.org/embed/abc", false, true, false, VideoNavigation::refuse},  // not https
        {"https://www.videos.example/watch?v=abc", true, true, false, VideoNavigation::openInBrowser},
        {"https://www.videos.example/watch?v=abc", false, true, false, VideoNavigation::refuse},  // a script's redirect
        {"javascript:alert(1)", true, true, false, VideoNavigation::refuse},
        {"file:///etc/passwd", true, true, false, VideoNavigation::refuse},
        {"data:text/html,<h3>x</h3>", false, true, true, VideoNavigation::allow},
        {"data:text/html,<h3>x</h3>", false, true, false, VideoNavigation::refuse},
        {"https://ads.example/frame", false, false, false, VideoNavigation::allow},  // a frame of the page
        {"https://embed.example.org.evil.example/embed/abc", false, true, false, VideoNavigation::refuse},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(videoNavigation(c.url, c.userClicked, c.isMainFrame, c.ownErrorPage, hosts), c.expected) << c.url;
    }
    // An address allowed in the table is refused here, since an empty embed host must match
    // nothing rather than everything.
    EXPECT_EQ(videoNavigation("https://embed.example.org/embed/abc", false, true, false, VideoHosts{}),
              VideoNavigation::refuse)
        << "no embed host set: nothing is the player's";
}

// The browser engine refuses to run as root with its sandbox on, and ends the process when it
// does: the player is not started then, unless the user switched the sandbox off themselves.
TEST(VideoPlayerRules, TheEngineIsNotStartedWhereItWouldEndTheApplication) {
    struct Row {
        unsigned user;
        std::optional<std::string> disableSandbox;
        std::optional<std::string> flags;
        bool refused;
    };
    // For user 0 only "1" in the variable or the whole word --no-sandbox among the flags lifts the
    // refusal. "0" and an empty value count as not switched off, and neither --no-sandboxing nor
    // x--no-sandbox passes for the flag, so a plain substring search would be wrong.
    const std::vector<Row> rows = {
        {1000, std::nullopt, std::nullopt, false},
        {1000, std::string("0"), std::string("--no-zygote"), false},
        {0, std::nullopt, std::nullopt, true},
        {0, std::string("1"), std::nullopt, false},
        {0, std::string("0"), std::nullopt, true},
        {0, std::string(""), std::nullopt, true},
        {0, std::nullopt, std::string("--no-sandbox"), false},
        {0, std::nullopt, std::string("--disable-gpu --no-sandbox --foo"), false},
        {0, std::nullopt, std::string("--no-sandboxing"), true},
        {0, std::nullopt, std::string("x--no-sandbox"), true},
        {0, std::nullopt, std::string(""), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.user) + " " + row.disableSandbox.value_or("-") + " " + row.flags.value_or("-"));
        // Stands in for the environment: nullopt is a variable that is not set, which the rows
        // keep apart from one set to an empty string.
        const auto reason = webEngineRefusal(row.user, [&](const char* name) {
            return std::string(name) == "QTWEBENGINE_DISABLE_SANDBOX" ? row.disableSandbox
                   : std::string(name) == "QTWEBENGINE_CHROMIUM_FLAGS" ? row.flags
                                                                      : std::nullopt;
        });
        EXPECT_EQ(reason.has_value(), row.refused);
        if (reason) EXPECT_NE(reason->find("root"), std::string::npos);
    }
}

}  // namespace
}  // namespace tessaloom
