/*
 * Checks how the caption form and the caption flow react to single actions. The form's table
 * starts each row from a filled-in form, applies one action and compares the whole form, so a
 * field that should have stayed put is caught as surely as a missing change. Form and flow both
 * look at the flow identifier an error carries: only the generation's own error raises an alert in
 * the form or takes the flow out of loading. Alerts have an identity of their own, which is why
 * some checks copy an alert before comparing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/GenerateCaptions/GenerateCaptionsFlow.h"
#include "Modules/GenerateCaptions/GenerateCaptionsForm.h"
#include "Modules/SelectFile/SelectFileForm.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/TypeName.h"

namespace tessaloom {
namespace {

using unaflow::AlertBuilder;
using unaflow::AnyAction;

// Sets the alert, the stage and the language to values away from their initial ones. A reducer
// that forgets to clear a field, or clears one too many, then shows up, which an initial form
// would hide.
GenerateCaptionsForm busyForm() {
    GenerateCaptionsForm form;
    form.alert = AlertBuilder::AlertStatus::error(std::string("Earlier failure"));
    form.progress = GeneratingStage::generatingCaptions(0.25);
    form.selectedLanguage = ModelLanguageType::es;
    return form;
}

TEST(GenerateCaptionsFormTest, EachActionChangesOnlyItsFields) {
    const auto generation = GenerateCaptionsFlow::id();
    // One alert serves both the action and the expected form, because a second dismissed() call
    // could differ by identifier and fail the comparison.
    const auto dismissedAlert = AlertBuilder::AlertStatus::dismissed();
    const CaptionsInfo result{std::nullopt, "1\n00:00:00,000 --> 00:00:01,000\nHi", "/support/srt_files/take.srt"};
    struct Row {
        const char* name;
        AnyAction action;
        std::function<void(GenerateCaptionsForm&)> expect;  // applied to busyForm(); empty: a new failure alert
    };
    // Expectations edit a copy of the busy form, so a lambda with an empty body means nothing may
    // change, while {} leaves the function empty and asks for a new alert. The plain-text row
    // spells the same name as the flow's identifier and must still be ignored: the address has to
    // be a Flows::Id.
    const Row rows[] = {
        {"remote request takes its language only",
         Actions::GenerateAssemblyCaptions{ModelLanguageType::fr, CloudModelType::fast, "/a.wav"},
         [](GenerateCaptionsForm& form) { form.selectedLanguage = ModelLanguageType::fr; }},
        {"on-device request after a remote one names no language",
         Actions::GenerateWhisperCaptions{WhisperModelType::small, "/a.wav"},
         [](GenerateCaptionsForm& form) { form.selectedLanguage.reset(); }},
        {"error of the generation", unaflow::Actions::Error(std::string("Upload failed"), generation), {}},
        {"error of another flow", unaflow::Actions::Error(std::string("Nope"), Flows::Id{"EditTitlesFlow"}),
         [](GenerateCaptionsForm&) {}},
        {"error addressed by plain text", unaflow::Actions::Error(std::string("Nope"), std::string("GenerateCaptionsFlow")),
         [](GenerateCaptionsForm&) {}},
        {"alert update of the generation", unaflow::Actions::UpdateAlertStatus(dismissedAlert, generation),
         [&](GenerateCaptionsForm& form) { form.alert = dismissedAlert; }},
        {"alert update of another flow", unaflow::Actions::UpdateAlertStatus(dismissedAlert, Flows::Id{"RootFlow"}),
         [](GenerateCaptionsForm&) {}},
        {"stage report", Actions::UpdateGeneratingProgress{GeneratingStage::finished(result)},
         [&](GenerateCaptionsForm& form) { form.progress = GeneratingStage::finished(result); }},
        {"go to start", Actions::GoToStartCaptions{},
         [](GenerateCaptionsForm& form) { form.progress = GeneratingStage::none(); }},
        {"reset captions", Actions::ResetCaptions{},
         [](GenerateCaptionsForm& form) { form.progress = GeneratingStage::none(); }},
        {"restore session shows a placeholder result and no language", Actions::RestoreSession{},
         [](GenerateCaptionsForm& form) {
             // A default CaptionsInfo stands in for the result. The alert is not touched, so the
             // earlier failure stays in the form.
             form.progress = GeneratingStage::finished(CaptionsInfo{});
             form.selectedLanguage.reset();
         }},
        {"reset of another form", unaflow::Actions::ResetForm<SelectFileForm>{}, [](GenerateCaptionsForm&) {}},
        {"cancel is the middlewares' business", Actions::CancelGenerating{}, [](GenerateCaptionsForm&) {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto form = busyForm();
        // Copied from the form, since a second busyForm() call would build another alert that need
        // not compare equal.
        auto expected = form;
        form.reduce(row.action);
        if (row.expect) {
            row.expect(expected);
            EXPECT_EQ(form, expected);
        } else {
            // The new alert cannot be built beforehand to compare equal, so it is checked for
            // being shown and being different, then copied over. The last comparison covers the
            // other fields: the stage must still be 0.25 and the language es.
            EXPECT_TRUE(form.alert.isPresented());
            EXPECT_NE(form.alert, expected.alert);
            expected.alert = form.alert;
            EXPECT_EQ(form, expected);
        }
    }
}

TEST(GenerateCaptionsFormTest, ResetAndErrorsWithoutTextLeaveADismissedAlertOfItsOwn) {
    auto form = busyForm();
    form.reduce(AnyAction(unaflow::Actions::ResetForm<GenerateCaptionsForm>{}));
    EXPECT_EQ(form.progress, GeneratingStage::none());
    EXPECT_FALSE(form.selectedLanguage);
    EXPECT_FALSE(form.alert.isPresented());

    // The error that follows has no text, so the alert stays hidden. The two forms still have to
    // differ, which shows that the alert is replaced and not kept.
    const auto afterReset = form;
    form.reduce(AnyAction(unaflow::Actions::Error(std::nullopt, GenerateCaptionsFlow::id())));
    EXPECT_FALSE(form.alert.isPresented());
    EXPECT_NE(form, afterReset) << "a fresh identifier";

    // Two initial forms differ as well, so comparing with initial() cannot tell whether a form has
    // been reset.
    EXPECT_NE(GenerateCaptionsForm::initial(), GenerateCaptionsForm::initial());
}

TEST(GenerateCaptionsFormTest, TheSameStageTwiceChangesNothing) {
    auto form = busyForm();
    form.reduce(AnyAction(Actions::UpdateGeneratingProgress{GeneratingStage::generatingCaptions(0.5)}));
    // The first report moved the stage from 0.25 to 0.5. The repeat must leave the form equal to
    // this copy, alert included.
    const auto once = form;
    form.reduce(AnyAction(Actions::UpdateGeneratingProgress{GeneratingStage::generatingCaptions(0.5)}));
    EXPECT_EQ(form, once);
    EXPECT_EQ(form.progress, GeneratingStage::generatingCaptions(0.5));
}

TEST(GenerateCaptionsFlowTest, OnlyAGenerationFailureEndsTheLoading) {
    EXPECT_EQ(GenerateCaptionsFlow::id(), Flows::Id{"GenerateCaptionsFlow"});
    EXPECT_EQ(unaflow::typeName<GenerateCaptionsFlow>(), "GenerateCaptionsFlow");
    struct Row {
        const char* name;
        AnyAction action;
        GenerateCaptionsFlow::Value expected;
    };
    const Row rows[] = {
        {"generation failure", unaflow::Actions::Error(std::string("x"), GenerateCaptionsFlow::id()),
         GenerateCaptionsFlow::Value::none},
        {"failure without text", unaflow::Actions::Error(std::nullopt, GenerateCaptionsFlow::id()),
         GenerateCaptionsFlow::Value::none},
        {"another flow's failure", unaflow::Actions::Error(std::string("x"), Flows::Id{"RootFlow"}),
         GenerateCaptionsFlow::Value::loading},
        {"stage report", Actions::UpdateGeneratingProgress{GeneratingStage::none()}, GenerateCaptionsFlow::Value::loading},
        {"alert update", unaflow::Actions::UpdateAlertStatus(AlertBuilder::AlertStatus::dismissed(), GenerateCaptionsFlow::id()),
         GenerateCaptionsFlow::Value::loading},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GenerateCaptionsFlow flow;
        // Starts from loading because the initial value is already none: from there the two
        // failure rows would pass even if reduce did nothing.
        flow.value = GenerateCaptionsFlow::Value::loading;
        flow.reduce(row.action);
        EXPECT_EQ(flow.value, row.expected);
    }
    EXPECT_EQ(GenerateCaptionsFlow::initial(), GenerateCaptionsFlow{});
    EXPECT_EQ(GenerateCaptionsFlow::initial().value, GenerateCaptionsFlow::Value::none);
}

}  // namespace
}  // namespace tessaloom
