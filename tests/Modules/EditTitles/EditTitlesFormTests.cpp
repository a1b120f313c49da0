/*
 * Tests how EditTitlesForm reduces actions and how its first-time flag stays in step with the user
 * defaults. A test builds a form, changes some fields, passes an action to reduce and compares the
 * outcome with fixed values or with a prepared copy. The forms of one test share one defaults
 * store, so a flag written through one form can be seen in the raw store and in the next form
 * made. Expected vertical positions follow from the ratios in FakeFontMetrics.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Code/Common/Actions/CaptionsActions.h"
#include "EditTitlesTestSupport.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {
namespace {

using captions::TextStyle;
using testing::FakeFontMetrics;
using testing::SwitchableDefaults;

// The switchable defaults sit under the storage that the forms use, so a test can lock the store
// or change its content behind a form's back.
class EditTitlesFormTest : public ::testing::Test {
protected:
    std::shared_ptr<SwitchableDefaults> defaults = std::make_shared<SwitchableDefaults>();
    // Initialised from defaults, which therefore has to be declared first.
    std::shared_ptr<basekit::UserDefaultsStorage> storage = std::make_shared<basekit::UserDefaultsStorage>(defaults);
    std::shared_ptr<FakeFontMetrics> fonts = std::make_shared<FakeFontMetrics>();

    EditTitlesForm makeForm() { return EditTitlesForm(storage, fonts); }
    // Reads the bytes straight from the inner store, past the unavailable switch and past any
    // value a form holds in memory. It gives nullopt when the key was never written.
    std::optional<std::string> storedFlag() {
        const auto bytes = defaults->store.data("isFirstTimeOpeningInFCP");
        if (!bytes) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    }
};

TEST_F(EditTitlesFormTest, SetVerticalAlignmentPlacesTheTitle) {
    struct Row {
        TextStyle::VerticaAlignment alignment;
        std::string family;
        double size;
        double expectedY;
    };
    // Top and bottom give plus and minus 432 here for two different fonts and sizes, while middle
    // depends on the font: ascent plus descent, times -0.5. Tall at 100 measures 90 and -30, which
    // gives -30; the unknown family at 40 falls back to 32 and -4, which gives -14.
    const Row rows[] = {
        {TextStyle::VerticaAlignment::top, "Tall", 80, 432.0},
        {TextStyle::VerticaAlignment::bottom, "Helvetica", 50, -432.0},
        {TextStyle::VerticaAlignment::middle, "Tall", 100, (90.0 - 30.0) * -0.5},
        {TextStyle::VerticaAlignment::middle, "No Such Font", 40, (32.0 - 4.0) * -0.5},
    };
    for (const auto& row : rows) {
        auto form = makeForm();
        // The y of 5 has to be replaced, while 12 and 7 show that x and z are left alone.
        form.position = {12, 5, 7};
        form.reduce(unaflow::AnyAction(Actions::SetVerticalAlignment{
            row.alignment, captions::Resolution::verticalUltraHD, row.size, row.family}));
        EXPECT_EQ(form.verticalAlignment, row.alignment) << row.family;
        EXPECT_DOUBLE_EQ(form.position.y, row.expectedY) << row.family;
        EXPECT_EQ(form.position.x, 12);
        EXPECT_EQ(form.position.z, 7);
    }
}

// Each group of fields is first moved away from its default, so that a field the reset should keep
// can be told from one it sets back.
TEST_F(EditTitlesFormTest, ResetTextPreferencesKeepsTheBoxReflowAndCues) {
    auto form = makeForm();
    form.fontSize = 90;
    form.fontFamily = "Tall";
    form.fontWeight = "Bold";
    form.textAlignment = TextStyle::TextAlignment::left;
    form.verticalAlignment = TextStyle::VerticaAlignment::top;
    form.tracking = form.kerning = form.baseline = 3;
    form.lineSpacing = 10;
    form.textColor = captions::Color::black();
    form.outlineEffect.isEnabled = true;
    form.faceEffect.opacity = 20;
    form.position = {4, 4, 4};
    form.isTextBackgroundEnabled = true;
    form.textBackgroundWidth = 33;
    form.maximumWordsInLine = 7;
    form.isMultilineEnabled = true;
    form.availableFontsWeights = {"Bold"};
    form.subtitles = captions::Subtitles::Coder().decode("1\n00:00:01,000 --> 00:00:02,000\nHi\n");
    const auto alert = form.alert;
    // Copied before the reset. Only the fields the reset changes are then overwritten in the copy,
    // so the rest, such as the line spacing of 10, the background box and the cues, must come
    // through as they were.
    auto expected = form;

    form.reduce(unaflow::AnyAction(Actions::ResetTextPreferences{}));

    expected.fontSize = 50;
    expected.fontFamily = "Helvetica";
    expected.fontWeight = "Regular";
    expected.textAlignment = TextStyle::TextAlignment::center;
    expected.verticalAlignment = TextStyle::VerticaAlignment::middle;
    expected.tracking = expected.kerning = expected.baseline = 0;
    expected.textColor = captions::Color::white();
    expected.outlineEffect = {};
    expected.faceEffect = {};
    // Helvetica at 50 measures 38.5 and -11.5, so the centred title lies at -13.5. The reset must
    // compute this with the restored font, not with Tall at 90.
    expected.position = {0, (38.5 - 11.5) * -0.5, 0};
    EXPECT_EQ(form, expected);
    EXPECT_EQ(form.alert, alert);
}

// Three different actions reset the whole form, and each must put the fields back to their
// defaults, replace the alert with a new one and still keep the first-time flag.
TEST_F(EditTitlesFormTest, WholeFormResetsKeepTheFirstTimeFlag) {
    const unaflow::AnyAction resets[] = {unaflow::AnyAction(unaflow::Actions::ResetForm<EditTitlesForm>{}),
                                         unaflow::AnyAction(Actions::GoToStartCaptions{}),
                                         unaflow::AnyAction(Actions::ResetCaptions{})};
    for (const auto& reset : resets) {
        auto form = makeForm();
        form.fontSize = 80;
        form.selectedCuePosition = 9;
        form.isFirstTimeOpeningInFCP.setWrappedValue(false);
        // Puts a different value into the store behind the form. Finding "false" there afterwards
        // shows that the reset wrote the form's own flag again and did not take over the stored
        // one.
        defaults->store.setData(basekit::toBytes("true"), "isFirstTimeOpeningInFCP");
        const auto oldAlert = form.alert;

        form.reduce(reset);

        EXPECT_FALSE(form.isFirstTimeOpeningInFCP.wrappedValue()) << reset.typeName();
        EXPECT_EQ(storedFlag(), "false") << reset.typeName();
        EXPECT_FALSE(form.alert == oldAlert);
        EXPECT_EQ(form.fontSize, 50);
        EXPECT_EQ(form.selectedCuePosition, 1);
        EXPECT_DOUBLE_EQ(form.position.y, (38.5 - 11.5) * -0.5);
        EXPECT_EQ(form.position.x, 0);
    }
}

// The form is made while the store cannot be read, so its flag shows the default true although
// false is stored. A reset that wrote this default back would lose the user's value; instead the
// stored value has to remain and be read again.
TEST_F(EditTitlesFormTest, AResetAfterAnUnavailableLoadWritesNothing) {
    defaults->store.setData(basekit::toBytes("false"), "isFirstTimeOpeningInFCP");
    defaults->unavailable = true;
    auto form = makeForm();
    EXPECT_TRUE(form.isFirstTimeOpeningInFCP.wrappedValue());
    defaults->unavailable = false;

    // The store answers again, but the reset must not have put the failed load's default over it.
    form.reduce(unaflow::AnyAction(Actions::ResetCaptions{}));
    EXPECT_EQ(storedFlag(), "false");
    EXPECT_FALSE(form.isFirstTimeOpeningInFCP.wrappedValue());
}

// An error raises the alert only when its id is a Flows::Id of one of the two flows.
TEST_F(EditTitlesFormTest, ErrorsOfTheTwoFlowsRaiseTheAlert) {
    struct Row {
        unaflow::AnyHashable id;
        std::optional<std::string> text;
        bool changes;
        bool presented;
    };
    // An empty text still changes the alert but does not present it. The last row holds the right
    // name as a plain string, which must not match, because the type inside the AnyHashable counts
    // as well as the value.
    const Row rows[] = {
        {::Flows::Id{"EditTitlesFlow"}, "Broken", true, true},
        {::Flows::Id{"FCPXMLConvertionFlow"}, "Broken", true, true},
        {::Flows::Id{"EditTitlesFlow"}, std::string(), true, false},
        {::Flows::Id{"RootFlow"}, "Broken", false, false},
        {std::string("EditTitlesFlow"), "Broken", false, false},
    };
    for (const auto& row : rows) {
        auto form = makeForm();
        const auto before = form.alert;
        form.reduce(unaflow::AnyAction(unaflow::Actions::Error(row.text, row.id)));
        EXPECT_EQ(!(form.alert == before), row.changes) << row.text.value_or("");
        EXPECT_EQ(form.alert.status.isPresented(), row.presented);
    }
}

// Writing the flag through its form field must reach the defaults at once, with no separate save.
TEST_F(EditTitlesFormTest, AFieldUpdateOfTheFlagReachesTheDefaults) {
    auto form = makeForm();
    // Nothing was stored before, so making the form has itself written the default.
    EXPECT_EQ(storedFlag(), "true");
    EditTitlesFormFields::isFirstTimeOpeningInFCP().set(form, false);
    EXPECT_FALSE(form.isFirstTimeOpeningInFCP.wrappedValue());
    EXPECT_EQ(storedFlag(), "false");
    // A second form over the same defaults starts from the stored false, not from the default.
    EXPECT_FALSE(makeForm().isFirstTimeOpeningInFCP.wrappedValue());
}

// The re-flowed cues and their file are stored in the form, but multiline stays off, so the
// original set is still the one shown.
TEST_F(EditTitlesFormTest, UpdateSRTFileKeepsTheShownSet) {
    auto form = makeForm();
    const auto cues = captions::Subtitles::Coder().decode("1\n00:00:01,000 --> 00:00:02,000\nHi\n");
    form.reduce(unaflow::AnyAction(Actions::UpdateSRTFile{cues, "/tmp/x.srt"}));
    EXPECT_EQ(form.modifiedSubtitles, cues);
    EXPECT_EQ(form.modifiedSubtitlesURL, std::filesystem::path("/tmp/x.srt"));
    EXPECT_FALSE(form.isMultilineEnabled);
}

}  // namespace
}  // namespace tessaloom
