/*
 * Checks how the preview details screen's form and flow reduce actions: each table row builds one
 * action, reduces it into a fresh value and compares the result. Both tables send an error once
 * with this screen's flow identifier and once with another's, so a reducer that ignored the
 * identifier would fail. The form starts with an alert already shown and the flow starts at
 * loading, because an ignored action could not be told from a clearing one if there were nothing
 * to clear.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Modules/MediaGallery/MediaGalleryForm.h"
#include "Modules/PreviewDetails/PreviewDetailsFlow.h"
#include "Modules/PreviewDetails/PreviewDetailsForm.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using AlertStatus = unaflow::AlertBuilder::AlertStatus;

const ::Flows::Id pageId = PreviewDetailsFlow::id();
// Only has to differ from pageId; it stands for a screen whose actions must pass this one by.
const ::Flows::Id otherScreen{"MediaGalleryFlow"};

TEST(PreviewDetailsStateTest, TheFlowIdentifierIsTheFlowsOwnName) {
    EXPECT_EQ(pageId, ::Flows::Id{"PreviewDetailsFlow"});
    EXPECT_EQ(PreviewDetailsFlow::initial().value, PreviewDetailsFlow::Value::none);
}

TEST(PreviewDetailsStateTest, FormReduction) {
    const auto presented = AlertStatus::error(std::string("Shown"));
    struct Case {
        const char* name;
        AnyAction action;
        // From the form holding `presented`: nullopt when unchanged, else the message now shown ("" for none).
        std::optional<std::string> message;
        // Whether the alert's id must differ from that of `presented`. It is read only for rows
        // with a message; the others end at the comparison with `presented`.
        bool newIdentifier;
    };
    const std::vector<Case> cases{
        {"the page's error", AnyAction(unaflow::Actions::Error(std::string("Broken"), pageId)), "Broken", true},
        {"another screen's error", AnyAction(unaflow::Actions::Error(std::string("Broken"), otherScreen)), std::nullopt, false},
        {"the page's alert status", AnyAction(unaflow::Actions::UpdateAlertStatus(AlertStatus::dismissed(), pageId)), "", true},
        {"another screen's alert status",
         AnyAction(unaflow::Actions::UpdateAlertStatus(AlertStatus::dismissed(), otherScreen)), std::nullopt, false},
        {"the reset", AnyAction(unaflow::Actions::ResetForm<PreviewDetailsForm>{}), "", true},
        {"another form's reset", AnyAction(unaflow::Actions::ResetForm<MediaGalleryForm>{}), std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewDetailsForm form;
        form.alert = presented;
        form.reduce(c.action);
        if (!c.message) {
            EXPECT_EQ(form.alert, presented);
            continue;
        }
        // A dismissal has to bring a new id too: the page's alert status ends with nothing shown,
        // yet its row expects an id other than that of `presented`.
        EXPECT_EQ(form.alert.id != presented.id, c.newIdentifier);
        if (c.message->empty()) {
            EXPECT_FALSE(form.alert.isPresented());
        } else {
            // Stops here when nothing is shown, since the next line dereferences the style of a
            // presented alert.
            ASSERT_TRUE(form.alert.isPresented());
            EXPECT_EQ(unaflow::AlertBuilder::buildAlert(*form.alert.status.style()).message, *c.message);
        }
    }
}

TEST(PreviewDetailsStateTest, FlowReduction) {
    struct Case {
        const char* name;
        AnyAction action;
        PreviewDetailsFlow::Value after;  // from loading
    };
    const std::vector<Case> cases{
        {"the page's error", AnyAction(unaflow::Actions::Error(std::string("x"), pageId)), PreviewDetailsFlow::Value::none},
        {"another screen's error", AnyAction(unaflow::Actions::Error(std::string("x"), otherScreen)),
         PreviewDetailsFlow::Value::loading},
        {"a page request never loads", AnyAction(unaflow::Actions::LoadPage(1, pageId)), PreviewDetailsFlow::Value::loading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewDetailsFlow flow = PreviewDetailsFlow::loading();
        flow.reduce(c.action);
        EXPECT_EQ(flow.value, c.after);
    }
    // Starts from the default value: the last row above leaves loading at loading, which a reducer
    // that set loading would also pass.
    PreviewDetailsFlow fresh;
    fresh.reduce(AnyAction(unaflow::Actions::LoadPage(1, pageId)));
    EXPECT_EQ(fresh, PreviewDetailsFlow::initial()) << "nothing sets loading";
}

}  // namespace
}  // namespace tessaloom
