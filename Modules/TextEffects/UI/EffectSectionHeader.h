#pragma once

#include <functional>

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace tessaloom {

class EffectSectionChevron;

// The head of one effect's section: its on/off check box, its title and a chevron that folds the
// section open and shut, 8 apart across the full width. It holds neither flag: the check box writes
// `onEnabledChange`, the chevron writes `onExpandedChange`, and every change of `isEnabled` (by the
// check box or in new props) also writes `onExpandedChange` with the new value, so switching an effect
// on opens its section and switching it off closes it. The chevron points up while the section is
// open and down while it is shut, turning in half a second. Its parts are named sectionCheckBox,
// sectionTitle and sectionChevron of AccessibilityIds::TextEffects (the chevron's "pointsUp"
// property tells where it is going).
class EffectSectionHeader : public QWidget {
public:
    struct Props {
        QString title;  // already localised
        bool isEnabled = false;
        bool isExpanded = false;
        std::function<void(bool)> onEnabledChange;
        std::function<void(bool)> onExpandedChange;
    };

    explicit EffectSectionHeader(QWidget* parent = nullptr);

    void setProps(Props props);
    // The screen's open state alone (the chevron follows it); writes nothing back.
    void setExpanded(bool expanded);

private:
    void enabledChanged(bool enabled);

    Props props_;
    bool hasProps_ = false;
    bool lastEnabled_ = false;
    QCheckBox* checkBox_ = nullptr;
    QLabel* title_ = nullptr;
    EffectSectionChevron* chevron_ = nullptr;
};

}  // namespace tessaloom
