/*
 * Drives the reducers of the gallery's form and flow directly, with no store, middleware or
 * backend. Both take the same actions and react to those carrying the gallery's identifier: the
 * form keeps the items, the page and the alert, while the flow keeps whether a page is loading.
 * The two meet in nextPage, where the form is handed the flow to decide whether another page may
 * be asked for. The tables pair each action with the state expected after it, and many rows check
 * that an action meant for another screen changes nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Modules/MediaGallery/MediaGalleryFlow.h"
#include "Modules/MediaGallery/MediaGalleryForm.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using unaflow::PaginationPage;

const ::Flows::Id galleryId = MediaGalleryFlow::id();
const ::Flows::Id otherScreen{"PluginDetailsFlow"};

// Identifiers count up from `from`, so previews(3, 90) makes 90, 91 and 92, all without a picture.
std::vector<PluginPreview> previews(int count, std::int64_t from = 1) {
    std::vector<PluginPreview> made;
    for (int i = 0; i < count; ++i) made.push_back({PluginPreview::Id{from + i}, "Preview", std::nullopt});
    return made;
}

// A gallery of section 7 with a full first page and page 2 on its way.
MediaGalleryForm busyForm() {
    MediaGalleryForm form = MediaGalleryForm::initial();
    form.id = PluginPreviewSection::Id{7};
    form.reduce(AnyAction(unaflow::Actions::LoadPage(1, galleryId)));
    // The count of 25 equals the page size, so page 1 does not count as the last and the request
    // for page 2 that follows is a valid one.
    form.reduce(AnyAction(unaflow::Actions::DidLoadItems<PluginPreview>(previews(25), galleryId, true)));
    form.reduce(AnyAction(unaflow::Actions::LoadPage(2, galleryId)));
    return form;
}

TEST(MediaGalleryFormTest, TheFlowIdentifierIsTheFlowsOwnName) {
    EXPECT_EQ(galleryId, ::Flows::Id{"MediaGalleryFlow"});
    const auto form = MediaGalleryForm::initial();
    EXPECT_EQ(form.paginator.flowId(), galleryId);
    EXPECT_EQ(form.paginator.perPage(), 25);
    EXPECT_EQ(form.paginator.page(), PaginationPage::number(1));
    EXPECT_FALSE(form.id.has_value());
    EXPECT_FALSE(form.alert.isPresented());
}

TEST(MediaGalleryFormTest, Reduction) {
    const auto presented = unaflow::AlertBuilder::AlertStatus::error(std::string("Shown"));
    struct Case {
        const char* name;
        AnyAction action;
        // Turns a copy of the form from before the action into the form expected after it. An
        // empty function therefore states that the action must change nothing.
        std::function<void(MediaGalleryForm&)> expect;  // applied to the busy form
        bool raisesAlert = false;                         // a new failure alert with the text "Offline"
    };
    // An identifier matches by type as well as by text: the plain string "MediaGalleryFlow" is not
    // the flow's identifier, so an error carrying it is ignored.
    const std::vector<Case> cases{
        {"the gallery's error: failure alert, the paginator steps back to the page before",
         AnyAction(unaflow::Actions::Error(std::string("Offline"), galleryId)),
         [](MediaGalleryForm& f) {
             // The expected paginator comes from its own reducer. The row thus checks that the
             // form passes the error on, not how the paginator steps back.
             f.paginator.reduce(AnyAction(unaflow::Actions::Error(std::string("Offline"), galleryId)));
         },
         true},
        {"another screen's error", AnyAction(unaflow::Actions::Error(std::string("Offline"), otherScreen)), [](auto&) {}},
        {"an error addressed by the bare text of the identifier",
         AnyAction(unaflow::Actions::Error(std::string("Offline"), std::string("MediaGalleryFlow"))), [](auto&) {}},
        {"the gallery's alert status", AnyAction(unaflow::Actions::UpdateAlertStatus(presented, galleryId)),
         [&](MediaGalleryForm& f) { f.alert = presented; }},
        {"another screen's alert status", AnyAction(unaflow::Actions::UpdateAlertStatus(presented, otherScreen)),
         [](auto&) {}},
        {"another screen's previews", AnyAction(unaflow::Actions::DidLoadItems<PluginPreview>(previews(3, 90), otherScreen, true)),
         [](auto&) {}},
        {"another screen's page request", AnyAction(unaflow::Actions::LoadPage(1, otherScreen)), [](auto&) {}},
        {"the gallery's reset", AnyAction(unaflow::Actions::ResetForm<MediaGalleryForm>{}),
         [](MediaGalleryForm& f) {
             const auto alert = f.alert;
             f = MediaGalleryForm::initial();
             f.alert = alert;  // compared apart below: a reset must bring a new identifier
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MediaGalleryForm before = busyForm();
        MediaGalleryForm form = before;
        form.reduce(c.action);
        MediaGalleryForm expected = before;
        c.expect(expected);
        // A new alert gets an identifier that no expectation can know beforehand. Its text and its
        // new identifier are checked here, then the alert is copied over so that the comparison at
        // the end covers the remaining fields.
        if (c.raisesAlert) {
            ASSERT_TRUE(form.alert.isPresented());
            EXPECT_EQ(unaflow::AlertBuilder::buildAlert(*form.alert.status.style()).message, "Offline");
            EXPECT_NE(form.alert.id, before.alert.id);
            expected.alert = form.alert;
        }
        // A reset also renews the alert's identifier, so the alert is handled in the same way. The
        // emptied paginator is checked directly as well, because the expected form is built from
        // the same initial() a reset could use.
        if (c.action.is<unaflow::Actions::ResetForm<MediaGalleryForm>>()) {
            EXPECT_FALSE(form.alert.isPresented());
            EXPECT_NE(form.alert.id, before.alert.id) << "a reset gives the alert a new identifier";
            expected.alert = form.alert;
            EXPECT_TRUE(form.paginator.items().empty());
            EXPECT_FALSE(form.paginator.isLoading());
        }
        // Comparing whole forms catches a change to a field that the row does not mention.
        EXPECT_EQ(form, expected);
    }
}

TEST(MediaGalleryFormTest, NextPageFollowsTheLastPageAndTheFlow) {
    struct Case {
        const char* name;
        int loaded;  // previews on page 1
        MediaGalleryFlow flow;
        std::optional<int> next;
    };
    // The page size is 25, so 25 previews leave room for page 2 while 24 or 0 end the paging. The
    // last row loads the same 25 as the first and differs only in the flow, which alone holds back
    // the next page.
    const std::vector<Case> cases{
        {"a full page may have a successor", 25, MediaGalleryFlow::none(), 2},
        {"a short page is the last", 24, MediaGalleryFlow::none(), std::nullopt},
        {"an empty page is the last", 0, MediaGalleryFlow::none(), std::nullopt},
        {"nothing while a page loads", 25, MediaGalleryFlow::loading(2), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaGalleryForm form = MediaGalleryForm::initial();
        form.reduce(AnyAction(unaflow::Actions::LoadPage(1, galleryId)));
        form.reduce(AnyAction(unaflow::Actions::DidLoadItems<PluginPreview>(previews(c.loaded), galleryId, true)));
        // The form does not know whether a page is loading, so the caller has to pass the current
        // flow.
        EXPECT_EQ(form.nextPage(c.flow), c.next);
    }
}

TEST(MediaGalleryFlowTest, Reduction) {
    struct Case {
        const char* name;
        MediaGalleryFlow before;
        AnyAction action;
        MediaGalleryFlow after;
    };
    // A page request sets the flow to the page it names, and both outcomes, previews or an error,
    // return it to none. The last row matters when the gallery closes during a load: resetting the
    // form does not by itself end the loading state.
    const std::vector<Case> cases{
        {"the gallery's page request", MediaGalleryFlow::none(), AnyAction(unaflow::Actions::LoadPage(3, galleryId)),
         MediaGalleryFlow::loading(3)},
        {"the gallery's previews", MediaGalleryFlow::loading(3),
         AnyAction(unaflow::Actions::DidLoadItems<PluginPreview>(previews(2), galleryId, true)), MediaGalleryFlow::none()},
        {"the gallery's error", MediaGalleryFlow::loading(1), AnyAction(unaflow::Actions::Error(std::string("x"), galleryId)),
         MediaGalleryFlow::none()},
        {"another screen's page request", MediaGalleryFlow::none(), AnyAction(unaflow::Actions::LoadPage(1, otherScreen)),
         MediaGalleryFlow::none()},
        {"another screen's previews", MediaGalleryFlow::loading(1),
         AnyAction(unaflow::Actions::DidLoadItems<PluginPreview>(previews(2), otherScreen, true)), MediaGalleryFlow::loading(1)},
        {"another screen's error", MediaGalleryFlow::loading(1), AnyAction(unaflow::Actions::Error(std::string("x"), otherScreen)),
         MediaGalleryFlow::loading(1)},
        {"the form's reset leaves the flow", MediaGalleryFlow::loading(2),
         AnyAction(unaflow::Actions::ResetForm<MediaGalleryForm>{}), MediaGalleryFlow::loading(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaGalleryFlow flow = c.before;
        flow.reduce(c.action);
        EXPECT_EQ(flow, c.after);
    }
}

}  // namespace
}  // namespace tessaloom
