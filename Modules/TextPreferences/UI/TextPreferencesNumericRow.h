#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QString>
#include <QWidget>

#include "Code/Common/UIKit/HintInfo.h"

class QLineEdit;
class QPushButton;
class QSlider;

namespace tessaloom {

class BidirectionalSlider;

// One numeric row of the text preferences panel: the label (with its hint, if any) in the 130-wide
// column, then the slider (189), the number field (130) and the reset, 16 apart.
//   size, line spacing: a plain slider; slider and field store whole numbers within the row's range;
//   tracking: a two-way slider of whole numbers; the field is a percentage, clamped, not rounded;
//   baseline: a two-way slider; the field stores whole numbers within the range.
// The reset and a double click anywhere on the row write the default. It owns no value: new props
// update its widgets in place (a drag or typing in progress survives them); the field commits on
// Return or on leaving it, only when edited, and text that is not a number puts the stored value back.
// Its parts carry rowSlider, rowField and rowReset of AccessibilityIds::TextEffects.
class TextPreferencesNumericRow : public QWidget {
public:
    enum class Kind { size, lineSpacing, tracking, baseline };

    struct Props {
        double value = 0;
        std::string locale;  // ICU name of the user's locale ("de_DE")
        std::function<void(double)> write;
    };

    TextPreferencesNumericRow(Kind kind, const QString& title, std::optional<HintInfo> hint, QWidget* parent = nullptr);

    void setProps(Props props);
    Kind kind() const { return kind_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString fieldText(double value) const;
    void commitField();
    void write(double value);
    double defaultValue() const;

    Kind kind_;
    Props props_;
    QSlider* slider_ = nullptr;
    BidirectionalSlider* twoWaySlider_ = nullptr;
    QLineEdit* field_ = nullptr;
    QPushButton* reset_ = nullptr;
};

// The label column of a row: the callout title in "white" and, when given, the hint button after it,
// in a box 130 wide. An empty title is not drawn.
QWidget* makeTextPreferencesLabel(const QString& title, std::optional<HintInfo> hint, QWidget* parent);

}  // namespace tessaloom
