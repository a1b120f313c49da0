#pragma once

#include <QString>
#include <QWidget>

#include "AccessibilityIds/AccessibilityId.h"

namespace tessaloom {

// Gives a control its accessibility identifier: the object name (widget tests find controls by it)
// and the accessible name, both the identifier's text ("captions_titlesPreviewNext").
template <class Id>
void setAccessibilityIdentifier(QWidget* widget, Id id) {
    const QString name = QString::fromStdString(elementValue(id));
    widget->setObjectName(name);
    widget->setAccessibleName(name);
}

}  // namespace tessaloom
