/*
 * Drives RemoteImageLoader and WebImage against a local HTTPS backend and checks both what a view
 * shows and what goes over the wire. A test builds a view or takes a ticket, runs the event loop
 * until the load has ended, then compares completions, writes to the binding and the backend's
 * request count. The suite shares one backend, whose request log is cleared before each test. The
 * trusted authority file is a setting of the whole process, so it has to be in place before the
 * first connection and is taken back after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScopeGuard>
#include <QTest>

#include "API/transport/APIConfiguration.h"
#include "BaseKit/S3MediaResource.h"
#include "Code/Common/UI/RemoteImageLoader.h"
#include "Code/Common/UI/WebImage.h"
#include "Code/Common/UI/WebImageLoaders.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/backend/HostileAnswers.h"
#include "tests/support/backend/PngFixture.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom {
namespace {

// Pictures from the loopback backend, trusted through its authority file alone. Each test has its own
// loader (no disk cache), so nothing is remembered between tests.
class RemoteImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend_ = std::make_unique<testsupport::TestBackend>(); }
    // Stops the backend here; the static pointer would otherwise keep it running until static
    // destruction at process exit.
    static void TearDownTestSuite() { backend_.reset(); }

    void SetUp() override {
        api::setTrustedCertificateAuthorityFile(backend_->certificateAuthorityFile());
        backend_->clearRequests();
        // The green tells the placeholder apart in a grab, and its 10 by 10 size tells it apart in
        // a size hint.
        placeholder_ = QPixmap(10, 10);
        placeholder_.fill(Qt::green);
    }
    void TearDown() override { api::setTrustedCertificateAuthorityFile(std::nullopt); }

    static QUrl cover(int plugin) {
        return QUrl(QString::fromStdString(backend_->origin()) +
                    QStringLiteral("/files/media/plugins/%1/cover.png").arg(plugin));
    }
    // Counts the requests whose path begins with one of the two picture prefixes, so other traffic
    // to the backend does not change the totals. A result of 0 from find() means the prefix stands
    // at the very start.
    static std::size_t imageRequests() {
        std::size_t count = 0;
        for (const auto& request : backend_->requests()) {
            count += request.path.find("/files/media/") == 0 || request.path.find("/cdn/") == 0 ? 1 : 0;
        }
        return count;
    }
    // Runs the event loop until the view stops loading, and gives false after 20 s. A failed load
    // counts as settled too, so callers still have to check the picture or the completions.
    static bool settle(const WebImage& view) {
        return QTest::qWaitFor([&] { return !view.isLoading(); }, 20000);  // a safety net, not a measurement
    }

    // Plays the owner of a bound picture and counts the writes to it. The binding's lambdas
    // capture this, so a Held must stay where it is and outlive the view; the tests declare it
    // before the view for that reason.
    struct Held {
        std::optional<QImage> image;
        int writes = 0;
        unaflow::Binding<std::optional<QImage>> binding() {
            return unaflow::Binding<std::optional<QImage>>([this] { return image; },
                                                           [this](const std::optional<QImage>& value) {
                                                               image = value;
                                                               ++writes;
                                                           });
        }
    };

    // A binding that holds no picture and ignores writes.
    static unaflow::Binding<std::optional<QImage>> nothingHeld() {
        return unaflow::Binding<std::optional<QImage>>::constant(std::nullopt);
    }

    static inline std::unique_ptr<testsupport::TestBackend> backend_;
    RemoteImageLoader loader_{std::filesystem::path()};
    QPixmap placeholder_;
};

TEST_F(RemoteImageTest, ShowsThePlaceholderThenTheImageWithOneCompletionPerLoad) {
    Held held;
    std::vector<QSize> completions;
    WebImage view(cover(1), placeholder_, held.binding(),
                  WebImage::Options{false, ContentMode::fill, ContentMode::fit,
                                    [&](const QImage& image) { completions.push_back(image.size()); }},
                  nullptr, loader_);
    // The event loop has not run since the view was built, so these checks see the loading state
    // however quickly the backend answers.
    EXPECT_TRUE(view.isLoading());
    EXPECT_TRUE(view.image().isNull());
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(view.image().size(), QSize(64, 36));
    EXPECT_EQ(completions, (std::vector<QSize>{QSize(64, 36)}));
    ASSERT_TRUE(held.image.has_value());
    EXPECT_EQ(held.writes, 1);

    // A second address: the binding keeps the first picture, the completion runs again.
    view.setUrl(cover(2));
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(completions.size(), 2u);
    EXPECT_EQ(held.writes, 1);
}

TEST_F(RemoteImageTest, AHeldImageIsKeptAndIsThePlaceholder) {
    Held held;
    // The size of 8 by 8 differs from the placeholder's 10 by 10 and the cover's 64 by 36, so the
    // size hint below shows which picture is in use.
    QImage mine(8, 8, QImage::Format_ARGB32);
    mine.fill(Qt::blue);
    held.image = mine;
    int completions = 0;
    WebImage view(cover(3), placeholder_, held.binding(),
                  WebImage::Options{false, ContentMode::fill, ContentMode::fill, [&](const QImage&) { ++completions; }},
                  nullptr, loader_);
    EXPECT_EQ(view.sizeHint(), QSize(8, 8));  // the held image stands in while loading
    ASSERT_TRUE(settle(view));
    // The load still runs and completes; only the write is left out, because the binding already
    // holds a picture.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(held.writes, 0);
    EXPECT_EQ(*held.image, mine);
}

TEST_F(RemoteImageTest, TheMemoryCacheAnswersASecondLoadAtOnce) {
    int completions = 0;
    const auto count = [&](const QImage&) { ++completions; };
    WebImage first(cover(4), placeholder_, nothingHeld(), WebImage::Options{false, {}, {}, count}, nullptr, loader_);
    ASSERT_TRUE(settle(first));
    const std::size_t requests = imageRequests();
    EXPECT_EQ(requests, 1u);

    WebImage second(cover(4), placeholder_, nothingHeld(), WebImage::Options{false, {}, {}, count}, nullptr, loader_);
    // No event has been processed since the constructor, so the answer came from within it,
    // completion included.
    EXPECT_FALSE(second.isLoading());
    EXPECT_EQ(second.image().size(), QSize(64, 36));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(imageRequests(), requests);
}

TEST_F(RemoteImageTest, TheDiskCacheServesAPictureTheMemoryNoLongerHolds) {
    testsupport::TemporaryDirectory folder;
    RemoteImageLoader loader(folder.path() / "images");
    std::vector<LoadedImage::Source> sources;
    // Loads one address and records where its answer came from. The ticket is held until the wait
    // is over, since dropping it earlier would cancel the completion that sets done.
    const auto load = [&] {
        bool done = false;
        auto ticket = loader.load(cover(6), [&](std::optional<LoadedImage> result) {
            ASSERT_TRUE(result.has_value());
            sources.push_back(result->source);
            done = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    };
    // At first nothing is stored, so the network answers. With the memory cleared the file on disk
    // answers, and that puts the picture back in memory for the third load.
    load();
    loader.clearMemoryCache();
    load();
    load();
    EXPECT_EQ(sources, (std::vector<LoadedImage::Source>{LoadedImage::Source::network, LoadedImage::Source::disk,
                                                          LoadedImage::Source::memory}));
    EXPECT_EQ(imageRequests(), 1u);
}

TEST_F(RemoteImageTest, ADroppedTicketCancelsItsCompletion) {
    int completions = 0;
    {
        // The ticket goes at the end of this block, before the event loop has run.
        auto ticket = loader_.load(cover(7), [&](std::optional<LoadedImage>) { ++completions; });
    }
    bool later = false;
    // Waiting for another picture gives a stray completion of the first load time to show up.
    // Checking the count at once would pass even if dropping the ticket did nothing.
    auto ticket = loader_.load(cover(2), [&](std::optional<LoadedImage>) { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, 20000));
    EXPECT_EQ(completions, 0);
}

// Another picture from the same host waits while the first one's connection is being set up; the
// first ticket is dropped at once or a few turns later, during the handshake. Each round has a
// loader of its own, so a new connection.
TEST_F(RemoteImageTest, ADroppedTicketDoesNotHoldBackAnotherPictureFromTheSameHost) {
    // With 0 turns the ticket goes before any event is handled; the higher counts let the
    // connection get further first.
    for (const int turns : {0, 1, 2, 4}) {
        SCOPED_TRACE(turns);
        RemoteImageLoader loader{std::filesystem::path()};
        bool other = false;
        // Declared outside the block so that it outlives dropped; inside, its own load would be
        // cancelled at the same moment.
        RemoteImageLoader::Ticket waiting;
        {
            auto dropped = loader.load(cover(7), [](std::optional<LoadedImage>) {});
            waiting = loader.load(cover(2), [&](std::optional<LoadedImage> result) { other = result.has_value(); });
            for (int turn = 0; turn < turns; ++turn) {
                QCoreApplication::processEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return other; }, 20000));
    }
}

// A ticket dropped after the backend has refused its picture, while the refusal waits in the main
// thread's queue: the transfer has in fact ended, and cancelling it must neither report a second
// error nor leave the host unusable for the next picture.
TEST_F(RemoteImageTest, ATicketDroppedWhileItsRefusalIsQueuedEndsQuietly) {
    // Static because a Qt message handler is a plain function pointer, so the lambda can capture
    // nothing. The initialisers run once per process, which is why the count is set to 0 again
    // below for a repeated run.
    static int doubleErrors = 0;
    static QtMessageHandler previous = nullptr;
    doubleErrors = 0;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // Qt's complaint is recognised by this phrase. Every message is then passed on to the
        // earlier handler, so the log stays complete.
        if (message.contains(QStringLiteral("must only be called once"))) {
            ++doubleErrors;
        }
        previous(type, context, message);
    });
    // Also runs when a failed ASSERT leaves the test early, so later tests do not log through this
    // handler.
    const auto restore = qScopeGuard([] { qInstallMessageHandler(previous); });

    // A few rounds, as the refusal has to be read by the network thread before the ticket goes.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A new address for each round, 9000 to 9002. The request log is not cleared in between,
        // so with a repeated address asked() would be satisfied by the round before.
        const QUrl missing = cover(9000 + round);
        int completions = 0;
        {
            auto ticket = loader_.load(missing, [&](std::optional<LoadedImage>) { ++completions; });
            const auto asked = [&] {
                for (const auto& request : backend_->requests()) {
                    if (request.path == missing.path().toStdString()) return true;
                }
                return false;
            };
            // The main thread answers the network thread's questions during the handshake; once the
            // backend has the request, it stops taking events and the answer's signals queue up.
            for (int turn = 0; turn < 4000 && !asked(); ++turn) {
                // At most 4000 turns of 5 ms, about 20 s, in line with the other waits.
                QCoreApplication::processEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ASSERT_TRUE(asked());
            // Sleeps without processing events: a turn of the loop here would deliver the refusal
            // before the ticket is dropped at the end of this block.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        bool later = false;
        // Covers 2, 3 and 4 in turn, so the loader's memory cannot answer and the host has to be
        // used again.
        auto ticket = loader_.load(cover(2 + round), [&](std::optional<LoadedImage> result) { later = result.has_value(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, 20000));
        EXPECT_EQ(completions, 0);
    }
    EXPECT_EQ(doubleErrors, 0) << "Qt reported a second error for a cancelled transfer";
}

// A held loader still answers from its memory at once, and sends nothing else until its last hold has
// gone; then the waiting loads go out, but not one whose ticket was dropped meanwhile.
TEST_F(RemoteImageTest, AHeldLoaderSendsNothingUntilItsLastHoldGoes) {
    // Puts cover 1 into the loader's memory before the hold, so that the held loader has something
    // to answer from.
    WebImage loadedBefore(cover(1), placeholder_, nothingHeld(), WebImage::Options{}, nullptr, loader_);
    ASSERT_TRUE(settle(loadedBefore));
    const std::size_t before = imageRequests();

    // Two holds show that they are counted: releasing the first must leave the second in force.
    auto first = loader_.holdTransport();
    auto second = loader_.holdTransport();
    EXPECT_TRUE(loader_.isTransportHeld());
    WebImage fromMemory(cover(1), placeholder_, nothingHeld(), WebImage::Options{}, nullptr, loader_);
    EXPECT_FALSE(fromMemory.isLoading());
    int completions = 0;
    WebImage waiting(cover(2), placeholder_, nothingHeld(),
                     WebImage::Options{false, {}, {}, [&](const QImage&) { ++completions; }}, nullptr, loader_);
    int droppedCompletions = 0;
    { auto dropped = loader_.load(cover(3), [&](std::optional<LoadedImage>) { ++droppedCompletions; }); }

    first.reset();
    EXPECT_TRUE(loader_.isTransportHeld());
    // Gives a load that the first release had wrongly let go a chance to start.
    QCoreApplication::processEvents();
    EXPECT_TRUE(waiting.isLoading());
    EXPECT_EQ(imageRequests(), before);

    second.reset();
    EXPECT_FALSE(loader_.isTransportHeld());
    ASSERT_TRUE(settle(waiting));
    EXPECT_EQ(waiting.image().size(), QSize(64, 36));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(droppedCompletions, 0);
    // The one extra request is for cover 2. Cover 1 came from memory, and the ticket for cover 3
    // was dropped during the hold.
    EXPECT_EQ(imageRequests(), before + 1);
}

TEST_F(RemoteImageTest, AddressesThatAreNotHttpsAreRefusedWithoutARequest) {
    // The path is one the backend serves over HTTPS, so the scheme is what differs from a load
    // that succeeds.
    QUrl plain = cover(1);
    plain.setScheme(QStringLiteral("http"));
    for (const QUrl& address : {plain, QUrl(QStringLiteral("file:///etc/passwd"))}) {
        int completions = 0;
        Held held;
        WebImage view(address, placeholder_, held.binding(),
                      WebImage::Options{false, {}, {}, [&](const QImage&) { ++completions; }}, nullptr, loader_);
        ASSERT_TRUE(settle(view));
        EXPECT_EQ(completions, 0) << address.toString().toStdString();
        EXPECT_EQ(held.writes, 0);
        EXPECT_TRUE(view.image().isNull());
    }
    EXPECT_EQ(imageRequests(), 0u);
}

TEST_F(RemoteImageTest, OnlyTheConfiguredAuthoritiesAreTrusted) {
    testsupport::TemporaryDirectory folder;
    const auto stranger = folder.path() / "empty.pem";
    std::ofstream(stranger) << "";
    // Replaces the backend's authority with a file that holds no certificate, so the backend's own
    // certificate cannot be verified and the connection fails.
    api::setTrustedCertificateAuthorityFile(stranger);
    int completions = 0;
    WebImage view(cover(5), placeholder_, nothingHeld(),
                  WebImage::Options{false, {}, {}, [&](const QImage&) { ++completions; }}, nullptr, loader_);
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(view.image().isNull());
}

TEST_F(RemoteImageTest, ScaledDeliveryAddressesLoadAtTheSizeAsked) {
    basekit::S3MediaResource resource(
        basekit::S3MediaResource::Id{1}, "https://tessaloom-test-media.s3.amazonaws.com/plugins/1/cover.png",
        basekit::S3MediaResource::Configs{backend_->bucketName(), "https://" + backend_->cdnHost() + "/"});
    const auto address = scaledImageURL(resource, QSizeF(40, 30));
    ASSERT_TRUE(address.has_value());
    WebImage view(address, placeholder_, nothingHeld(), WebImage::Options{}, nullptr, loader_);
    ASSERT_TRUE(settle(view));
    // The picture comes at the size asked times the screen scale: with a scale of 2, 40 by 30
    // would be 80 by 60. QImage sizes are in pixels, so the image's own ratio is divided out
    // first.
    EXPECT_EQ(view.image().size() / view.image().devicePixelRatio(),
              QSize(40, 30) * basekit::S3MediaResource::screenScale());

    // A resource with an empty address gives nullopt, so the caller has no URL to load.
    basekit::S3MediaResource broken(basekit::S3MediaResource::Id{2}, "",
                                    basekit::S3MediaResource::Configs{backend_->bucketName(), "https://x/"});
    EXPECT_FALSE(scaledImageURL(broken, QSizeF(40, 30)).has_value());
}

// Pictures a hostile or failing server sends: each load ends, with no completion, and the view
// shows its placeholder picture without the busy ring.
TEST_F(RemoteImageTest, ARefusedOrFailedPictureEndsInThePlaceholder) {
    struct Case {
        const char* what;
        testsupport::BackendFault answer;
    };
    // The rows fail at different stages: a picture too large to decode, bytes that do not match
    // their image type, an HTTP error status, and a transfer that ends before its body is
    // complete.
    const std::vector<Case> cases{
        {"a picture past Qt's image limit", testsupport::BackendFault::answer(200, testsupport::hostileOversizedPng(40000, 40000), "image/png")},
        {"bytes that are no picture", testsupport::BackendFault::answer(200, "<html>not a picture</html>", "image/png")},
        {"a server error", testsupport::BackendFault::answer(500, "{}")},
        {"a body cut short", testsupport::BackendFault::truncated(testsupport::PngFixture::solid(64, 64, 255, 0, 0), 40)},
    };
    int plugin = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs its own address, covers 1 to 4. The loader remembers a failed address, so
        // a repeated one would be answered without a request and the next fault would go unused.
        const QUrl address = cover(plugin++);
        // Set up before the view exists, because the view's constructor starts the load.
        backend_->injectFault("GET", address.path().toStdString(), c.answer);
        int completions = 0;
        Held held;
        WebImage view(address, placeholder_, held.binding(),
                      WebImage::Options{false, ContentMode::fill, ContentMode::fill, [&](const QImage&) { ++completions; }},
                      nullptr, loader_);
        view.resize(40, 40);
        ASSERT_TRUE(settle(view));
        EXPECT_FALSE(view.isLoading());
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(held.writes, 0);
        EXPECT_TRUE(view.image().isNull());
        // The view is 40 by 40, so the two points below are its centre and a spot near a corner.
        // Both being green means the 10 by 10 placeholder fills the view with nothing drawn over
        // it there.
        const QImage shown = view.grab().toImage();
        EXPECT_EQ(shown.pixelColor(20, 20), QColor(Qt::green)) << "the placeholder, without the busy ring";
        EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::green));

        // Bound again (a list that changed): the answer is known, no request and no busy ring.
        const auto asked = imageRequests();
        WebImage again(address, placeholder_, held.binding(), WebImage::Options{}, nullptr, loader_);
        EXPECT_FALSE(again.isLoading());
        EXPECT_EQ(imageRequests(), asked);
    }
}

TEST_F(RemoteImageTest, APathThatIsNoAddressKeepsThePlaceholder) {
    // The view comes back without a parent to delete it, so the unique_ptr takes it. With no
    // usable address no load starts, which is why the checks need no wait, and the size hint stays
    // that of the placeholder.
    std::unique_ptr<WebImage> view(loadImageByPath(placeholder_, "not an address"));
    EXPECT_FALSE(view->isLoading());
    EXPECT_TRUE(view->image().isNull());
    EXPECT_EQ(view->sizeHint(), QSize(10, 10));
    std::unique_ptr<WebImage> none(loadImageByURL(placeholder_, std::nullopt));
    EXPECT_FALSE(none->isLoading());
}

}  // namespace
}  // namespace tessaloom
