#pragma once

#include <functional>
#include <string>

#include <QString>
#include <QWidget>

#include "Modules/TextEffects/EffectValuePaths.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace tessaloom {

// One value row of an effect editor: the label (130 wide), then a slider (189), a number field (130)
// and a reset (30), 16 apart. It owns no value: every change is one call of `onChange` with what the
// row's value path stores (EffectValuePaths.h). New props update the widgets in place, so a drag in
// progress and text being typed survive store updates. The field commits on Return (which also
// takes the focus off it) or on leaving it, and only when the user changed its text; text that is
// not a number is replaced by the stored value. A double click on the row restores the default.
// Its parts are named rowLabel, rowSlider, rowField and rowReset of AccessibilityIds::TextEffects.
class EffectSlider : public QWidget {
public:
    struct Props {
        QString title;  // already localised
        double value = 0;
        EffectSliderRow row;
        std::string suffix;  // the unit passed with the value; the row draws none
        std::string locale;  // ICU name of the user's locale ("de_DE"); empty: Qt's default locale
        std::function<void(double)> onChange;
    };

    explicit EffectSlider(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::string locale() const;
    QString fieldText() const;
    void commitField();
    void write(double value);

    Props props_;
    QLabel* label_ = nullptr;
    QSlider* slider_ = nullptr;
    QLineEdit* field_ = nullptr;
    QPushButton* reset_ = nullptr;
};

}  // namespace tessaloom
