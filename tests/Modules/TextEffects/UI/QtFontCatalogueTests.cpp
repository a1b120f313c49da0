/*
 * Checks the style list of whichever font family the machine names first, and that unknown, empty
 * or differently cased names list nothing.
 */
#include "Modules/TextEffects/UI/QtFontCatalogue.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(QtFontCatalogue, ListsTheStylesOfAnInstalledFamilyOnly) {
    const tessaloom::QtFontCatalogue catalogue;
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    const std::string family = families.front().toStdString();
    const std::vector<std::string> styles = tessaloom::fontStyles(catalogue, family);
    EXPECT_FALSE(styles.empty()) << family;
    EXPECT_TRUE(std::is_sorted(styles.begin(), styles.end())) << family;
    // Comparing neighbours is enough to rule out duplicates, since the list has just been checked
    // to be sorted.
    EXPECT_EQ(std::adjacent_find(styles.begin(), styles.end()), styles.end()) << family;

    EXPECT_TRUE(tessaloom::fontStyles(catalogue, "No Such Family 4e1b").empty());
    EXPECT_TRUE(tessaloom::fontStyles(catalogue, "").empty());
    // Qt would match any case; the menu's spelling is the only one that lists styles.
    const QString shouted = families.front().toUpper();
    // Skipped when upper case changes nothing or happens to name another installed family, which
    // would rightly list styles.
    if (shouted != families.front() && !families.contains(shouted)) {
        EXPECT_TRUE(tessaloom::fontStyles(catalogue, shouted.toStdString()).empty());
    }
}

}  // namespace
