/*
 * Feeds actions to the form's reducer and compares the whole form with an expected one. The table
 * starts each row from a filled form, so an unwanted change to any field shows up as a difference.
 * Alerts carry their own identifiers, which makes separately created forms unequal; the
 * comparisons therefore copy a form or its alert before testing for equality. The later tests
 * cover the restart flag, the reset and those identifiers.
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

namespace tessaloom {
namespace {

using unaflow::AlertBuilder;
using unaflow::AnyAction;

// A form with every field away from its initial value, so that each row shows what it touches.
SelectFileForm filledForm() {
    SelectFileForm form;
    form.alert = AlertBuilder::AlertStatus::error(std::string("Earlier failure"));
    form.shouldPresentRestartDialogue = true;
    form.selectedFile = AudioFile{"take", "/cache/audio_files/take.wav"};
    form.selectedFileSize = 4096;
    form.hasSavedSession = true;
    return form;
}

// Sets just the two fields that restoring reads in these tests; the rest of the session keeps its
// defaults.
SavedSession sessionOf(std::string name, std::filesystem::path url) {
    SavedSession session;
    session.selectedFileName = std::move(name);
    session.selectedFileURL = std::move(url);
    return session;
}

// A row's expect function edits a copy of the form into the wanted result. An empty body means
// that nothing may change, while a missing function ({}) marks the one row where a new alert must
// appear.
TEST(SelectFileFormTest, EachActionChangesOnlyItsFields) {
    const auto generation = GenerateCaptionsFlow::id();
    const auto dismissedAlert = AlertBuilder::AlertStatus::dismissed();
    struct Row {
        const char* name;
        AnyAction action;
        std::function<void(SelectFileForm&)> expect;  // applied to filledForm()
    };
    // Errors and alert updates count only when they carry the generation flow's typed id. The same
    // kind of action from another flow, or an error with a plain string as its id, must leave the
    // form alone.
    const Row rows[] = {
        {"error of the generation", unaflow::Actions::Error(std::string("Upload failed"), generation), {}},
        {"error of another flow", unaflow::Actions::Error(std::string("Nope"), Flows::Id{"EditTitlesFlow"}),
         [](SelectFileForm&) {}},
        {"error addressed by plain text", unaflow::Actions::Error(std::string("Nope"), std::string("GenerateCaptionsFlow")),
         [](SelectFileForm&) {}},
        {"alert update of the generation", unaflow::Actions::UpdateAlertStatus(dismissedAlert, generation),
         [&](SelectFileForm& form) { form.alert = dismissedAlert; }},
        {"alert update of another flow", unaflow::Actions::UpdateAlertStatus(dismissedAlert, Flows::Id{"RootFlow"}),
         [](SelectFileForm&) {}},
        {"installing assets", Actions::InstallingAssets{}, [](SelectFileForm&) {}},
        {"reset captions keeps the size", Actions::ResetCaptions{},
         [](SelectFileForm& form) { form.selectedFile.reset(); }},
        {"restore session", Actions::RestoreSession{sessionOf("interview", "/cache/audio_files/interview.final.mov")},
         [](SelectFileForm& form) {
             // The size stays at 4096 from the filled form, because restoring sets the file and
             // clears the saved-session flag but does not touch the size.
             form.selectedFile = AudioFile{"interview", "/cache/audio_files/interview.final.mov"};
             form.hasSavedSession = false;
         }},
        {"dismiss saved session", Actions::DismissSavedSession{},
         [](SelectFileForm& form) { form.hasSavedSession = false; }},
        {"reset of another form", unaflow::Actions::ResetForm<GenerateCaptionsForm>{}, [](SelectFileForm&) {}},
        {"unrelated action", Actions::CancelGenerating{}, [](SelectFileForm&) {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto form = filledForm();
        // Copied from the form rather than built by a second filledForm() call, whose alert would
        // have another identifier and make every row fail.
        auto expected = form;
        form.reduce(row.action);
        if (row.expect) {
            row.expect(expected);
            EXPECT_EQ(form, expected);
        } else {
            // The failure alert is new (its own identifier): compare what it shows.
            EXPECT_TRUE(form.alert.isPresented());
            // The new alert must differ from "Earlier failure". It is then taken over into the
            // expected form, so the last comparison covers all the other fields.
            EXPECT_NE(form.alert, expected.alert);
            expected.alert = form.alert;
            EXPECT_EQ(form, expected);
        }
    }
}

// The table cannot show the flag being raised, since its filled form already has it set. Here the
// form starts fresh, and two installs in a row must leave the flag on.
TEST(SelectFileFormTest, RestartDialogueIsAskedForEveryTimeAndOnlyResetClearsIt) {
    auto form = SelectFileForm::initial();
    form.reduce(AnyAction(Actions::InstallingAssets{}));
    form.reduce(AnyAction(Actions::InstallingAssets{}));
    EXPECT_TRUE(form.shouldPresentRestartDialogue);
    form.reduce(AnyAction(Actions::ResetCaptions{}));
    form.reduce(AnyAction(Actions::DismissSavedSession{}));
    EXPECT_TRUE(form.shouldPresentRestartDialogue);

    auto filled = filledForm();
    // Starts from a form with every field filled, so each check below sees a value that the reset
    // really cleared.
    filled.reduce(AnyAction(unaflow::Actions::ResetForm<SelectFileForm>{}));
    EXPECT_FALSE(filled.shouldPresentRestartDialogue);
    EXPECT_FALSE(filled.selectedFile);
    EXPECT_FALSE(filled.selectedFileSize);
    EXPECT_FALSE(filled.hasSavedSession);
    EXPECT_FALSE(filled.alert.isPresented());
}

TEST(SelectFileFormTest, FreshFormsDifferOnlyByTheirAlertIdentifiers) {
    const auto first = SelectFileForm::initial();
    auto second = SelectFileForm::initial();
    EXPECT_NE(first, second);
    EXPECT_EQ(first, first);
    // With the alert shared the two forms become equal, which proves that no other field differs
    // between fresh forms.
    second.alert = first.alert;
    EXPECT_EQ(first, second);

    // A form reset twice is new each time.
    auto reset = filledForm();
    // Both resets yield an alert that is not presented, yet the two compare unequal, so code that
    // watches for changes sees the second reset as well.
    reset.reduce(AnyAction(unaflow::Actions::ResetForm<SelectFileForm>{}));
    const auto once = reset;
    reset.reduce(AnyAction(unaflow::Actions::ResetForm<SelectFileForm>{}));
    EXPECT_NE(reset.alert, once.alert);
}

}  // namespace
}  // namespace tessaloom
