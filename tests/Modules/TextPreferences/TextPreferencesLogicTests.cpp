// The text preferences panel's rules without widgets: the numeric rows' value paths (English and
// German), the family change group, the style list at load, the position by axis, the reset-all flag
// and the font menus' try-out with the remembered names kept in step with the form.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Modules/TextPreferences/FontMenuPreview.h"
#include "Modules/TextPreferences/TextPreferencesRequests.h"
#include "Modules/TextPreferences/TextPreferencesValuePaths.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {
namespace {

// Installed fonts by family: the style name of each face, as a catalogue lists them.
class FakeFontCatalogue final : public FontCatalogue {
public:
    std::map<std::string, std::vector<std::optional<std::string>>, std::less<>> faces;

    std::vector<std::optional<std::string>> styleNames(std::string_view family) const override {
        const auto found = faces.find(family);
        return found == faces.end() ? std::vector<std::optional<std::string>>{} : found->second;
    }
};

// "path=value" for each field update of a group, in order, with the function each names.
struct Written {
    std::vector<std::string> fields;
    std::vector<std::string> functions;
    EditTitlesForm form;
};

Written apply(const unaflow::ActionGroup& group, EditTitlesForm form = {}) {
    Written written;
    for (const auto& member : group.members()) {
        const auto* update = member.action.fieldUpdate();
        EXPECT_NE(update, nullptr);
        if (!update) continue;
        written.fields.push_back(update->pathName());
        written.functions.push_back(member.position.function);
        EXPECT_EQ(member.position.file, "Modules/TextPreferences/TextPreferencesContainer");
        const auto* typed = dynamic_cast<const unaflow::FieldUpdateBase<EditTitlesForm>*>(update);
        EXPECT_NE(typed, nullptr);
        if (typed) typed->apply(form);
    }
    written.form = std::move(form);
    return written;
}

TEST(TextPreferencesValuePaths, FieldsRoundHalfAwayFromZeroThenClampInEveryLocale) {
    struct Case {
        const TextPreferencesRow* row;
        const char* english;
        const char* german;
        std::optional<double> stored;
    };
    const Case cases[] = {
        {&fontSizeRow, "5", "5", 6},          {&fontSizeRow, "300", "300", 288},
        {&fontSizeRow, "12.5", "12,5", 13},   {&baselineRow, "-0.5", "-0,5", -1},
        {&lineSpacingRow, "100.4", "100,4", 100}, {&lineSpacingRow, "-3", "-3", 0},
        {&fontSizeRow, "1,234", "1.234", 288},  // grouped thousands
        {&fontSizeRow, "abc", "abc", std::nullopt}, {&fontSizeRow, "inf", "inf", std::nullopt},
        {&fontSizeRow, "nan", "nan", std::nullopt}, {&fontSizeRow, "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textPreferencesValueFromField(*c.row, c.english, "en_US"), c.stored) << c.english;
        EXPECT_EQ(textPreferencesValueFromField(*c.row, c.german, "de_DE"), c.stored) << c.german;
    }
    // A German field does not take the English decimal point for a decimal point.
    EXPECT_NE(textPreferencesValueFromField(fontSizeRow, "12.5", "de_DE"), std::optional<double>(13));
    EXPECT_EQ(textPreferencesFieldText(12.5, "de_DE"), "12,5");
    EXPECT_EQ(textPreferencesFieldText(288, "en_US"), "288");
}

TEST(TextPreferencesValuePaths, SlidersStoreWholeStepsWithinTheRow) {
    EXPECT_EQ(wholeValueInRow(fontSizeRow, 6.4), 6);
    EXPECT_EQ(wholeValueInRow(fontSizeRow, 287.5), 288);
    EXPECT_EQ(wholeValueInRow(fontSizeRow, 2), 6);
    EXPECT_EQ(wholeValueInRow(lineSpacingRow, 99.5), 100);
    EXPECT_EQ(wholeValueInRow(lineSpacingRow, 1e300), 100);
    EXPECT_EQ(wholeValueInRow(fontSizeRow, std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

TEST(TextPreferencesValuePaths, TrackingIsAPercentageClampedButNotRounded) {
    struct Case {
        const char* english;
        const char* german;
        std::optional<double> stored;
    };
    const Case cases[] = {
        {"150%", "150 %", 100},   {"-250%", "-250 %", -100}, {"12.5%", "12,5 %", 12.5},
        {"12.3%", "12,3 %", 12.3}, {"0%", "0 %", 0},         {"nan", "nan", std::nullopt},
        {"inf%", "inf %", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trackingValueFromField(c.english, "en_US"), c.stored) << c.english;
        EXPECT_EQ(trackingValueFromField(c.german, "de_DE"), c.stored) << c.german;
    }
    EXPECT_EQ(trackingFieldText(25, "en_US"), "25%");
    EXPECT_EQ(trackingValueFromField(trackingFieldText(-12.5, "de_DE"), "de_DE"), -12.5) << "what is shown reads back";
}

TEST(TextPreferencesRequests, AFamilyWithStylesBringsItsListAndFirstStyleInOneGroup) {
    FakeFontCatalogue fonts;
    fonts.faces["Avenir"] = {"Regular", "Italic", "Bold", "Bold"};
    fonts.faces["Broken"] = {"", std::nullopt, "Regular"};
    EditTitlesForm before;
    before.availableFontsWeights = {"Light"};
    before.fontWeight = "Light";

    const Written avenir = apply(TextPreferencesRequests::fontFamilyChanged(fonts, "Avenir"), before);
    EXPECT_EQ(avenir.fields, (std::vector<std::string>{"fontFamily", "availableFontsWeights", "fontWeight"}));
    EXPECT_EQ(avenir.functions, (std::vector<std::string>{"fontFamily", "fontFamily", "fontFamily"}));
    EXPECT_EQ(avenir.form.fontFamily, "Avenir");
    EXPECT_EQ(avenir.form.availableFontsWeights, (std::vector<std::string>{"Bold", "Italic", "Regular"}));
    EXPECT_EQ(avenir.form.fontWeight, "Bold");

    // A family the machine lacks changes the family alone.
    const Written missing = apply(TextPreferencesRequests::fontFamilyChanged(fonts, "Helvetica"), before);
    EXPECT_EQ(missing.fields, (std::vector<std::string>{"fontFamily"}));
    EXPECT_EQ(missing.form.availableFontsWeights, (std::vector<std::string>{"Light"}));
    EXPECT_EQ(missing.form.fontWeight, "Light");

    // A broken font's empty style name is listed as it is.
    const Written broken = apply(TextPreferencesRequests::fontFamilyChanged(fonts, "Broken"), before);
    EXPECT_EQ(broken.form.availableFontsWeights, (std::vector<std::string>{"", "Regular"}));
    EXPECT_EQ(broken.form.fontWeight, "");
}

TEST(TextPreferencesRequests, TheStyleListAtLoadLeavesTheStyleAlone) {
    FakeFontCatalogue fonts;
    fonts.faces["Avenir"] = {"Regular", "Bold"};
    EditTitlesForm form;
    form.fontFamily = "Avenir";
    form.fontWeight = "Regular";
    const Written loaded = apply(TextPreferencesRequests::stylesAtLoad(fonts, form), form);
    EXPECT_EQ(loaded.fields, (std::vector<std::string>{"availableFontsWeights"}));
    EXPECT_EQ(loaded.functions, (std::vector<std::string>{"onContainerDidLoad(store:)"}));
    EXPECT_EQ(loaded.form.availableFontsWeights, (std::vector<std::string>{"Bold", "Regular"}));
    EXPECT_EQ(loaded.form.fontWeight, "Regular");
    form.fontFamily = "Helvetica";
    EXPECT_TRUE(TextPreferencesRequests::stylesAtLoad(fonts, form).empty());
}

TEST(TextPreferencesRequests, PositionByAxis) {
    struct Case {
        Axis axis;
        const char* field;
        captions::Position after;
    };
    const Case cases[] = {
        {Axis::x, "position.x", {7, 2, 3}},
        {Axis::y, "position.y", {1, 7, 3}},
        {Axis::z, "position.z", {1, 2, 7}},
        {Axis::all, "position", {0, 0, 0}},
    };
    EditTitlesForm form;
    form.position = {1, 2, 3};
    for (const Case& c : cases) {
        const Written written = apply(TextPreferencesRequests::positionChanged(c.axis, 7), form);
        EXPECT_EQ(written.fields, (std::vector<std::string>{c.field}));
        EXPECT_EQ(written.functions, (std::vector<std::string>{"updatePosition(axis:_:)"}));
        EXPECT_EQ(written.form.position, c.after) << c.field;
    }
}

TEST(TextPreferencesRequests, ResetAllOnlyRaisesTheFlag) {
    EditTitlesForm form;
    form.fontSize = 90;
    form.fontFamily = "Avenir";
    const Written written = apply(TextPreferencesRequests::resetAllRequested(), form);
    EXPECT_EQ(written.functions, (std::vector<std::string>{"resetAllPreferences()"}));
    EditTitlesForm expected = form;
    expected.resetPreferencesIntent = true;
    EXPECT_EQ(written.form, expected);
}

// Runs a menu through steps and collects what each writes into a model of the form.
TEST(FontMenuPreview, TryingOutNeverUndoesAChangeMadeElsewhere) {
    struct Form {
        std::string family = "Avenir";
    };
    Form form;
    FontMenuPreview menu;
    const auto write = [&](const std::optional<std::string>& name) {
        if (name) form.family = *name;
    };
    menu.formChanged(form.family);

    // Rest on an item and leave: the remembered family comes back. Resting on the family the form
    // holds writes nothing, and coming back to it from a tried one restores it.
    menu.opened();
    EXPECT_EQ(menu.entered("Avenir"), std::nullopt);
    write(menu.entered("Futura"));
    write(menu.entered("Avenir"));
    EXPECT_EQ(form.family, "Avenir");
    write(menu.entered("Futura"));
    EXPECT_EQ(form.family, "Futura");
    write(menu.left());
    EXPECT_EQ(form.family, "Avenir");
    write(menu.closed(form.family));

    // The row's reset to Helvetica, then a mouse-over: Helvetica stays.
    form.family = "Helvetica";
    menu.formChanged(form.family);
    menu.opened();
    write(menu.entered("Futura"));
    write(menu.left());
    write(menu.closed(form.family));
    EXPECT_EQ(form.family, "Helvetica");

    // A restored session's family the machine lacks, then a mouse-over: it stays.
    form.family = "Gill Sans Nova";
    menu.formChanged(form.family);
    menu.opened();
    write(menu.entered("Futura"));
    menu.formChanged(form.family);  // the preview's own echo while open is not remembered
    write(menu.left());
    write(menu.closed(form.family));
    EXPECT_EQ(form.family, "Gill Sans Nova");

    // Shutting the menu while an item is tried (Escape) puts the remembered one back.
    menu.opened();
    write(menu.entered("Futura"));
    write(menu.closed(form.family));
    EXPECT_EQ(form.family, "Gill Sans Nova");

    // Choosing keeps the item and remembers it.
    menu.opened();
    write(menu.entered("Futura"));
    write(menu.chosen("Futura"));
    write(menu.closed(form.family));
    EXPECT_EQ(form.family, "Futura");
    EXPECT_EQ(menu.remembered(), "Futura");
    EXPECT_FALSE(menu.isOpen());
}

}  // namespace
}  // namespace tessaloom
