#pragma once

#include <QString>
#include <QWidget>

#include "AccessibilityIds/TextEffects.h"

namespace tessaloom {

// Gives a part of a title-style panel its identifier as object name and accessible name, so tests
// and UI automation find it.
inline void nameTextEffectsPart(QWidget& widget, AccessibilityIds::TextEffects id) {
    const QString name = QString::fromStdString(AccessibilityIds::elementValue(id));
    widget.setObjectName(name);
    widget.setAccessibleName(name);
}

inline QString textEffectsPartName(AccessibilityIds::TextEffects id) {
    return QString::fromStdString(AccessibilityIds::elementValue(id));
}

}  // namespace tessaloom
