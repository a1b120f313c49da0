/*
 * Drives the gallery and preview-details containers against a live store and checks both what
 * their widgets show and which actions reach the store. A test builds a LiveStore, in some cases
 * with state prepared by storedGallery, creates a container on it and triggers it by showing,
 * loading or calling it. It then waits, either for a number of recorded actions or until the
 * executor and the pool are idle, since work may still be pending when a call returns. The routing
 * test also installs its store as the global app store and removes it at the end.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QDialog>
#include <QVBoxLayout>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "AccessibilityIds/PluginMedia.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Code/Common/CustomViews/UI/MediaItemsGrid.h"
#include "Modules/MediaGallery/MediaGalleryFlow.h"
#include "Modules/MediaGallery/MediaGalleryForm.h"
#include "Modules/MediaGallery/UI/MediaGalleryContainer.h"
#include "Modules/PreviewDetails/UI/PreviewDetailsContainer.h"
#include "Modules/Root/AppStore.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "PluginMediaWidgetFixtures.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using testing::RecordingAppMiddleware;
using unaflow::AnyAction;

const ::Flows::Id galleryId = MediaGalleryFlow::id();

// A live store (the Qt main executor, a thread pool) with a recorder of every action it reduces.
struct LiveStore {
    // Members are initialised in this order before the constructor body runs, so the services, the
    // executor and the pool exist when the body builds the state and the store. They are destroyed
    // the other way round: the recorder and this struct's hold on the store go first.
    roottest::FakeServices services;
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(2);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;
    std::shared_ptr<RecordingAppMiddleware> recorder;
    // Raised by the callback a test hands to its container, not by the store, so requests to close
    // are counted apart from recorded actions.
    int dismissals = 0;

    // `prepare` edits the state before the store exists, so its changes are no actions of the
    // store and the recorder starts out empty. An empty function is allowed and leaves the state
    // as built.
    explicit LiveStore(const std::function<void(AppState&)>& prepare = {}) {
        AppState state(services.services());
        if (prepare) prepare(state);
        store = unaflow::EnvironmentStore<AppState>::create(std::move(state), {}, unaflow::StoreRuntime{main, pool, nullptr});
        recorder = unaflow::subscribe<RecordingAppMiddleware>(*store);
    }

    const AppState& state() const { return *store->state(); }
    // Waits for a lower bound only. The list is read after the wait and may be longer than asked,
    // which is why callers compare its exact size. To show that nothing more follows, call
    // settle() first.
    std::vector<AnyAction> recorded(std::size_t atLeast) const {
        recorder->waitUntil([&](const std::vector<AnyAction>& actions) { return actions.size() >= atLeast; });
        return recorder->actions();
    }
    void settle() { ASSERT_TRUE(testsupport::settle({main, pool})); }
};

// Previews 1 to 3 stored (2 missing when asked), section 5 named "Styles" when asked, and the gallery's
// paginator holding `order`.
std::function<void(AppState&)> storedGallery(std::vector<std::int64_t> order, bool withSection, bool skipTwo) {
    // Captures by copy, because the returned function runs later, in LiveStore's constructor, when
    // these parameters are gone.
    return [=](AppState& state) {
        std::vector<PluginPreview> stored;
        for (std::int64_t id : {1, 2, 3}) {
            if (!(skipTwo && id == 2)) stored.push_back(mediatest::preview(id, "Preview " + std::to_string(id)));
        }
        // The reducers are called directly on parts of the state, as there is no store yet. The
        // flow id is not the one from MediaGalleryFlow, so the items count as loaded by another
        // screen.
        state.allPluginPreviews.reduce(AnyAction(unaflow::Actions::DidLoadItems<PluginPreview>(stored, ::Flows::Id{"Elsewhere"}, true)));
        if (withSection) {
            state.allPluginPreviewSections.reduce(AnyAction(unaflow::Actions::DidLoadItems<PluginPreviewSection>(
                {PluginPreviewSection{PluginPreviewSection::Id{5}, "Styles", 3, {}}}, ::Flows::Id{"Elsewhere"}, true)));
        }
        // The paginator holds identifiers, not previews, so it can name one that was never stored:
        // order {3, 2, 1} with skipTwo still lists 2.
        std::vector<PluginPreview::Id> ids;
        for (std::int64_t id : order) ids.push_back(PluginPreview::Id{id});
        state.mediaGalleryForm.paginator.set(ids);
    };
}

// Follows one container through show, hide and show. Showing gives two actions, the section and
// then page 1; hiding adds the reset as the third; the second show adds none, so the count stays
// at 3.
TEST(MediaGalleryContainer, LoadingSetsTheSectionAndAsksForPageOneAndDisappearingResetsTheForm) {
    LiveStore live;
    auto container = std::make_unique<MediaGalleryContainer>(live.store, PluginPreviewSection::Id{5}, [&] { ++live.dismissals; });
    container->resize(1000, 700);
    container->show();
    const auto loaded = live.recorded(2);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_TRUE((loaded[0].is<unaflow::Actions::UpdateFormField<MediaGalleryForm, std::optional<PluginPreviewSection::Id>>>()));
    ASSERT_NE(loaded[1].as<unaflow::Actions::LoadPage>(), nullptr);
    EXPECT_EQ(*loaded[1].as<unaflow::Actions::LoadPage>(), unaflow::Actions::LoadPage(1, galleryId));
    EXPECT_EQ(live.state().mediaGalleryForm.id, PluginPreviewSection::Id{5});
    // LiveStore subscribes only a recorder, so nothing answers the page request and the flow stays
    // at loading page 1.
    EXPECT_EQ(live.state().mediaGalleryFlow, MediaGalleryFlow::loading(1));

    container->hide();
    const auto closed = live.recorded(3);
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_TRUE(closed[2].is<unaflow::Actions::ResetForm<MediaGalleryForm>>());
    EXPECT_FALSE(live.state().mediaGalleryForm.id.has_value());
    // Hiding is not a dismissal: it resets the form but leaves the callback alone.
    EXPECT_EQ(live.dismissals, 0);

    container->show();
    // An absent action cannot be waited for, so pending work is finished before the count is read
    // again.
    live.settle();
    EXPECT_EQ(live.recorder->actions().size(), 3u) << "no hook runs when it appears again";
}

TEST(MediaGalleryContainer, PropsFollowTheStoredSectionAndPreviewsInThePaginatorsOrder) {
    struct Case {
        const char* name;
        bool withSection;
        bool skipTwo;
        QString title;
        std::vector<std::int64_t> shown;
    };
    const std::vector<Case> cases{
        {"everything stored", true, false, QStringLiteral("Styles"), {3, 2, 1}},
        {"a section not stored shows an empty title", false, false, QString(), {3, 2, 1}},
        {"an identifier without a preview is skipped", true, true, QStringLiteral("Styles"), {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new store, because the stored previews and section differ and loading
        // changes the form.
        LiveStore live(storedGallery({3, 2, 1}, c.withSection, c.skipTwo));
        MediaGalleryContainer container(live.store, PluginPreviewSection::Id{5}, [] {});
        container.load();
        live.settle();
        EXPECT_EQ(container.component()->fullTitle(), c.title);
        std::vector<std::int64_t> shown;
        // The grid follows the paginator, not the order of storing. Previews were stored as 1, 2,
        // 3 and show as 3, 2, 1; without preview 2 the gap closes to 3, 1.
        for (const auto& item : container.component()->grid()->items()) shown.push_back(item.id.value);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(MediaGalleryContainer, LoadMoreAsksForTheNextPageOnlyWhenNoneLoadsAndMoreExist) {
    struct Case {
        const char* name;
        std::vector<AnyAction> before;
        // The page number expected in one new LoadPage; nullopt means that no action may be added.
        std::optional<int> asked;
    };
    // 25 items count as a full page, after which a next one may exist, while 3 items mark the last
    // page.
    const auto fullPage = AnyAction(unaflow::Actions::DidLoadItems<PluginPreview>(mediatest::previews(25), galleryId, true));
    const auto shortPage = AnyAction(unaflow::Actions::DidLoadItems<PluginPreview>(mediatest::previews(3), galleryId, true));
    const std::vector<Case> cases{
        {"after a full page", {AnyAction(unaflow::Actions::LoadPage(1, galleryId)), fullPage}, 2},
        {"while a page loads", {AnyAction(unaflow::Actions::LoadPage(1, galleryId)), fullPage,
                                AnyAction(unaflow::Actions::LoadPage(2, galleryId))}, std::nullopt},
        {"after the last page", {AnyAction(unaflow::Actions::LoadPage(1, galleryId)), shortPage}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveStore live;
        for (const auto& action : c.before) live.store->dispatch(action);
        // Waits until the replayed actions are recorded, which makes this count the baseline.
        // After a full page it is 2, and the request for page 2 has to make it 3.
        const std::size_t recordedBefore = live.recorded(c.before.size()).size();
        // The container is neither shown nor loaded, so it adds no opening actions of its own to
        // the count.
        MediaGalleryContainer container(live.store, PluginPreviewSection::Id{5}, [] {});
        container.loadNewPageIfNeeded(*live.store);
        live.settle();
        const auto actions = live.recorder->actions();
        if (!c.asked) {
            EXPECT_EQ(actions.size(), recordedBefore);
            continue;
        }
        ASSERT_EQ(actions.size(), recordedBefore + 1);
        EXPECT_EQ(*actions.back().as<unaflow::Actions::LoadPage>(), unaflow::Actions::LoadPage(*c.asked, galleryId));
    }
}

// Both openings share one store, so the recorder holds as many actions as there were openings: 1,
// then 2. The container and its dismissal counter are new each time.
TEST(PreviewDetailsContainer, EveryOpeningRecordsOneAnalyticsEventAndClosingDispatchesNothing) {
    LiveStore live(storedGallery({}, false, false));
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        int dismissals = 0;
        PreviewDetailsContainer container(live.store, PluginPreview::Id{3}, [&] { ++dismissals; });
        container.show();
        const auto actions = live.recorded(static_cast<std::size_t>(opening));
        ASSERT_EQ(actions.size(), static_cast<std::size_t>(opening));
        EXPECT_EQ(*actions.back().as<Actions::ApluginPreviewOpened>(), (Actions::ApluginPreviewOpened{PluginPreview::Id{3}, "Preview 3"}));
        ASSERT_NE(container.component()->picture(), nullptr);

        // The callback only counts and closes nothing, so the page is still there for the click
        // after Escape. Each of the two ways calls it once, hence 2.
        QTest::keyClick(container.component(), Qt::Key_Escape);
        QTest::mouseClick(container.component()->findChild<QAbstractButton*>(
                              QString::fromStdString(AccessibilityIds::elementValue(AccessibilityIds::PluginMedia::previewDetailsClose))),
                          Qt::LeftButton);
        live.settle();
        EXPECT_EQ(dismissals, 2);
        EXPECT_EQ(live.recorder->actions().size(), static_cast<std::size_t>(opening)) << "neither dismissal dispatches";
    }
}

TEST(PreviewDetailsContainer, ANewerCopyOfThePreviewShowsAtOnceAndAMissingOneShowsOnlyTheHeader) {
    // Preview 2 is left out of the stored ones, while 1 and 3 are stored with pictures.
    LiveStore live(storedGallery({}, false, true));
    PreviewDetailsContainer missing(live.store, PluginPreview::Id{2}, [] {});
    missing.load();
    live.settle();
    EXPECT_EQ(missing.component()->picture(), nullptr);
    EXPECT_TRUE(live.recorder->actions().empty()) << "nothing to record without a stored preview";

    PreviewDetailsContainer shown(live.store, PluginPreview::Id{3}, [] {});
    shown.load();
    live.settle();
    ASSERT_NE(shown.component()->picture(), nullptr);
    // The newer copy has the same identifier but no picture, so the vanishing picture widget shows
    // that the page took it over without being loaded again.
    live.store->dispatch(AnyAction(unaflow::Actions::DidLoadItems<PluginPreview>({mediatest::preview(3, "Renamed", false)},
                                                                                 ::Flows::Id{"Elsewhere"}, true)));
    ASSERT_TRUE(mediatest::pumpUntil([&] { return shown.component()->picture() == nullptr; }, live.main.get()));
}

TEST(MediaGalleryRoutingViews, APreviewsRouteShowsItsPageWhoseCloseButtonClosesTheSheet) {
    LiveStore live(storedGallery({}, false, false));
    // The routing view is given a route and no store, so the global app store has to be set before
    // the view is made.
    setAppStore(live.store);
    // Declared after `live`, so the sheet and the page inside it are destroyed while the test
    // still holds the store.
    QDialog sheet;
    auto* layout = new QVBoxLayout(&sheet);
    auto view = MediaGalleryRoutingViews().view(MediaGalleryRouting::Route::previewDetailsOf(PluginPreview::Id{3}));
    auto* page = dynamic_cast<PreviewDetailsContainer*>(view.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->id(), PluginPreview::Id{3});
    // addWidget makes the page a child of the dialog, which then owns and deletes it, so the
    // unique_ptr has to let go. `page` stays usable as long as the sheet lives.
    layout->addWidget(view.release());
    sheet.open();
    ASSERT_TRUE(sheet.isVisible());
    ASSERT_EQ(live.recorded(1).size(), 1u) << "the page loaded and recorded its opening";

    QTest::mouseClick(page->component()->findChild<QAbstractButton*>(
                          QString::fromStdString(AccessibilityIds::elementValue(AccessibilityIds::PluginMedia::previewDetailsClose))),
                      Qt::LeftButton);
    // No callback was passed in by this test, so the page itself has to end the dialog around it,
    // with the result of a cancelled one.
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    setAppStore(nullptr);
}

}  // namespace
}  // namespace tessaloom
