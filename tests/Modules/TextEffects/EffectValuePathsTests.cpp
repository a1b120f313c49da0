/*
 * Pins how numbers dragged on a slider or typed into a field become stored effect values, and how
 * stored values are shown again. Two shared slider rows, one plain and one percentage, feed the
 * slider cases, while the gradient cases use the rows defined by the code under test. Typed text
 * goes in with a locale name and comes back as an optional, where an empty result means there is
 * nothing to store. The last test compares the row tables of four editors with a full expected
 * list.
 */
#include "Modules/TextEffects/EffectValuePaths.h"

#include <gtest/gtest.h>

#include <optional>
#include <algorithm>
#include <string>
#include <vector>

namespace {

using tessaloom::EffectEditor;
using tessaloom::EffectSliderRow;

// The initialisers are the range, the default and the percentage flag. On this row values are
// rounded to whole numbers, and the upper end of 10 limits the slider but not typed text.
const EffectSliderRow plainRow{{0, 10}, 0, false};
// Percentages are stored in percent units: 62.5% is kept as 62.5, not as 0.625 and not rounded to
// 63.
const EffectSliderRow percentRow{{0, 100}, 100, true};

TEST(EffectValuePaths, SliderStoresWholeNumbersInsideTheRange) {
    struct Row {
        double dragged;
        double stored;
    };
    // The result is both whole and in range: 9.5 rounds to 10, which is still allowed, while 10.4
    // and 12 also end at 10. For -0.4 the sign of the zero does not matter, because -0.0 compares
    // equal to 0.
    const std::vector<Row> rows = {
        {7.5, 8}, {7.49, 7}, {0.5, 1}, {-0.4, 0}, {-3, 0}, {10.4, 10}, {12, 10}, {9.5, 10}, {3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dragged);
        EXPECT_EQ(tessaloom::effectSliderValueFromSlider(plainRow, row.dragged), row.stored);
    }
    // Halves go away from zero on the negative side too, where a range allows it.
    const EffectSliderRow signedRow{{-10, 10}, 0, false};
    // Tells rounding away from zero apart from floor(x + 0.5), which would turn -7.5 into -7.
    EXPECT_EQ(tessaloom::effectSliderValueFromSlider(signedRow, -7.5), -8);
    EXPECT_EQ(tessaloom::effectSliderValueFromSlider(signedRow, -7.49), -7);
}

// The same typed values under two locales: what is stored must not depend on the user's separators.
TEST(EffectValuePaths, TypedValuesInEachLocale) {
    struct Row {
        const EffectSliderRow* slider;
        std::string english;
        std::string german;
        std::optional<double> stored;  // nothing: the stored value stays as it was
    };
    // Point and comma swap roles between the two columns, so "1.000" is a thousand in German but
    // would be 1 if read as English. The lower limit still holds for typed values: -3 and -10%
    // become 0. The percent sign may be left out, but a sign without a number stores nothing.
    const std::vector<Row> rows = {
        {&plainRow, "4.5", "4,5", 5},
        {&plainRow, "4.49", "4,49", 4},
        {&plainRow, "25", "25", 25},  // no upper limit for typed values
        {&plainRow, "-3", "-3", 0},
        {&plainRow, "1,000", "1.000", 1000},
        {&percentRow, "62.5%", "62,5 %", 62.5},
        {&percentRow, "62.5", "62,5", 62.5},
        {&percentRow, "150%", "150 %", 150},
        {&percentRow, "-10%", "-10 %", 0},
        {&percentRow, "0.4%", "0,4 %", 0.4},  // fractions of a percent are kept
        {&plainRow, "abc", "abc", std::nullopt},
        {&plainRow, "", "", std::nullopt},
        {&plainRow, "nan", "nan", std::nullopt},
        {&plainRow, "inf", "inf", std::nullopt},
        {&percentRow, "abc", "abc", std::nullopt},
        {&percentRow, "nan", "nan", std::nullopt},
        {&percentRow, "%", "%", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.english + " | " + row.german);
        // An empty optional equals only another empty one, so rejected text cannot pass as a
        // stored 0.
        EXPECT_EQ(tessaloom::effectSliderValueFromField(*row.slider, row.english, "en_US"), row.stored);
        EXPECT_EQ(tessaloom::effectSliderValueFromField(*row.slider, row.german, "de_DE"), row.stored);
    }
}

TEST(EffectValuePaths, HugeTypedValuesAreKeptUnlessNotFinite) {
    // No upper limit: a finite number however large is stored; one beyond the double's range is not.
    EXPECT_EQ(tessaloom::effectSliderValueFromField(plainRow, "1E300", "en_US"), 1e300);
    // EXPECT_DOUBLE_EQ tolerates a difference of four units in the last place, so the percent
    // route may lose the last bits where the plain row must match exactly.
    EXPECT_DOUBLE_EQ(*tessaloom::effectSliderValueFromField(percentRow, "1E300%", "en_US"), 1e300);
    // The largest double is about 1.8e308, so this text has no finite value; it is rejected rather
    // than cut down to the maximum.
    EXPECT_EQ(tessaloom::effectSliderValueFromField(plainRow, "1E999", "en_US"), std::nullopt);
    EXPECT_EQ(tessaloom::effectSliderValueFromField(percentRow, "1E999%", "en_US"), std::nullopt);
}

TEST(EffectValuePaths, WhatTheRowShows) {
    // A stored value outside the range (a restored session) moves the slider to its end, while the
    // field shows it as it is.
    EXPECT_EQ(tessaloom::effectSliderPosition(percentRow, 120), 100);
    EXPECT_EQ(tessaloom::effectSliderPosition(percentRow, -5), 0);
    EXPECT_EQ(tessaloom::effectSliderPosition(percentRow, 62.5), 62.5);
    EXPECT_EQ(tessaloom::effectSliderFieldText(percentRow, 120, "en_US"), "120%");
    EXPECT_EQ(tessaloom::effectSliderFieldText(percentRow, 40, "en_US"), "40%");
    // The bytes C2 A0 are a no-break space in UTF-8, which German formatting puts before the
    // percent sign.
    EXPECT_EQ(tessaloom::effectSliderFieldText(percentRow, 12.5, "de_DE"), "12,5\xC2\xA0%");
    EXPECT_EQ(tessaloom::effectSliderFieldText(plainRow, 25, "en_US"), "25");
    // Showing does not round: the fraction stays visible even on a row that rounds what is typed.
    EXPECT_EQ(tessaloom::effectSliderFieldText(plainRow, 1234.5, "de_DE"), "1.234,5");
}

TEST(EffectValuePaths, GradientRowsClampWithoutRounding) {
    struct Row {
        const tessaloom::GradientValueRow* gradient;
        std::string english;
        std::string german;
        std::optional<double> stored;
    };
    // Unlike the slider rows, gradient rows limit typed values at both ends: 400 becomes 360, and
    // a midpoint of 2 becomes 1.
    const std::vector<Row> rows = {
        {&tessaloom::gradientAngleRow, "400", "400", 360},
        {&tessaloom::gradientAngleRow, "-5", "-5", 0},
        {&tessaloom::gradientAngleRow, "12.5", "12,5", 12.5},
        {&tessaloom::gradientMidpointRow, "0.25", "0,25", 0.25},
        {&tessaloom::gradientMidpointRow, "2", "2", 1},
        {&tessaloom::gradientMidpointRow, "abc", "abc", std::nullopt},
        {&tessaloom::gradientMidpointRow, "nan", "nan", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.english);
        EXPECT_EQ(tessaloom::gradientValueFromField(*row.gradient, row.english, "en_US"), row.stored);
        EXPECT_EQ(tessaloom::gradientValueFromField(*row.gradient, row.german, "de_DE"), row.stored);
    }
    EXPECT_EQ(tessaloom::gradientValueFromSlider(tessaloom::gradientMidpointRow, 0.337), 0.337);
    EXPECT_EQ(tessaloom::gradientValueFromSlider(tessaloom::gradientAngleRow, 400), 360);
    EXPECT_EQ(tessaloom::gradientMidpointRow.defaultValue, 0.5);
    EXPECT_EQ(tessaloom::gradientAngleRow.defaultValue, 0);
    EXPECT_EQ(tessaloom::gradientFieldText(12.5, "de_DE"), "12,5");
}

TEST(EffectValuePaths, EditorRowTables) {
    struct Row {
        EffectEditor editor;
        std::string field;
        std::string labelKey;
        double lower, upper, defaultValue;
        bool isPercentage;
        // Set for the angle alone, as the two UTF-8 bytes of the degree sign.
        std::string suffix;
    };
    const std::vector<Row> rows = {
        {EffectEditor::face, "opacity", "text_effects_opacity", 0, 100, 100, true, ""},
        {EffectEditor::face, "blur", "text_effects_blur", 0, 10, 0, false, ""},
        {EffectEditor::outline, "opacity", "text_effects_opacity", 0, 100, 0, true, ""},
        {EffectEditor::outline, "blur", "text_effects_blur", 0, 10, 0, false, ""},
        {EffectEditor::outline, "width", "text_effects_width", 0, 20, 0, false, ""},
        {EffectEditor::glow, "opacity", "text_effects_opacity", 0, 100, 0, true, ""},
        {EffectEditor::glow, "blur", "text_effects_blur", 0, 10, 0, false, ""},
        {EffectEditor::glow, "radius", "text_effects_radius", 0, 100, 0, false, ""},
        {EffectEditor::dropShadow, "opacity", "text_effects_opacity", 0, 100, 0, true, ""},
        {EffectEditor::dropShadow, "blur", "text_effects_blur", 0, 10, 0, false, ""},
        {EffectEditor::dropShadow, "distance", "text_effects_distance", 0, 100, 0, false, ""},
        {EffectEditor::dropShadow, "angle", "text_effects_angle", 0, 360, 0, false, "\xC2\xB0"},
    };
    // Comparing the field names as sequences makes a missing, additional or reordered row fail.
    // The loop further down looks rows up by name and would not notice an extra one.
    for (const EffectEditor editor : {EffectEditor::face, EffectEditor::outline, EffectEditor::glow, EffectEditor::dropShadow}) {
        std::vector<std::string> expectedFields, fields;
        for (const Row& row : rows)
            if (row.editor == editor) expectedFields.push_back(row.field);
        for (const auto& row : tessaloom::effectEditorRows(editor)) fields.push_back(row.field);
        EXPECT_EQ(fields, expectedFields);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        const auto& table = tessaloom::effectEditorRows(row.editor);
        // The search stays within one editor's table because field names repeat: "opacity"
        // defaults to 100 for the face and to 0 for the other three.
        const auto found = std::find_if(table.begin(), table.end(), [&](const auto& r) { return r.field == row.field; });
        // Must be an ASSERT: it leaves the test before the end iterator could be dereferenced
        // below.
        ASSERT_NE(found, table.end());
        EXPECT_EQ(found->labelKey, row.labelKey);
        EXPECT_EQ(found->slider.range.lower, row.lower);
        EXPECT_EQ(found->slider.range.upper, row.upper);
        EXPECT_EQ(found->slider.defaultValue, row.defaultValue);
        EXPECT_EQ(found->slider.isPercentage, row.isPercentage);
        EXPECT_EQ(found->suffix, row.suffix);
    }
}

}  // namespace
