#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include "AccessibilityIds/TextEffects.h"

namespace tessaloom::testing {

// The part of a style panel named `id` inside `root`; fails the test when there is none.
template <class W>
W* textEffectsPart(QWidget& root, AccessibilityIds::TextEffects id) {
    auto* found = root.findChild<W*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
    EXPECT_TRUE(found) << AccessibilityIds::elementValue(id);
    return found;
}

}  // namespace tessaloom::testing
