#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include "Code/Common/UIKit/RadioButtonPickerValuable.h"
#include "UnaflowCore/store/Binding.h"

namespace tessaloom {

// One radio image ("ic_radio_button_selected" or "…_unselected", at its own size). A click turns it
// on; clicking a button that is on leaves it on.
class CustomRadioButton : public QAbstractButton {
public:
    CustomRadioButton(unaflow::Binding<bool> isOn, QWidget* parent = nullptr);

    void refresh();  // shows the bound state
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    unaflow::Binding<bool> isOn_;
};

// The untyped part of the radio-button group: a row (spacing 12) of entries, each the radio image and
// the item's title (spacing 8). A click on the image or on the title chooses the item. Object names (tests find the parts by them):
// "radioButton_<index>" and "radioTitle_<index>".
class CustomRadioButtonPickerBase : public QWidget {
public:
    explicit CustomRadioButtonPickerBase(QWidget* parent = nullptr);

    // Shows the bound choice on every button.
    void refresh();

protected:
    void build(const std::vector<QString>& titles, std::function<bool(int)> isChosen, std::function<void(int)> choose);

private:
    QHBoxLayout* row_;
    std::vector<CustomRadioButton*> buttons_;
};

// A horizontal group of radio buttons, one per item, bound to the chosen item: the checked button is
// the one whose item equals `selected`; a click on a button writes its item (again, if it is already
// the chosen one).
template <RadioButtonPickerValuable T>
class CustomRadioButtonPicker : public CustomRadioButtonPickerBase {
public:
    CustomRadioButtonPicker(unaflow::Binding<T> selected, std::vector<T> items, QWidget* parent = nullptr)
        : CustomRadioButtonPickerBase(parent), selected_(std::move(selected)), items_(std::move(items)) {
        std::vector<QString> titles;
        for (const auto& item : items_) {
            titles.push_back(QString::fromStdString(title(item)));
        }
        build(
            titles, [this](int index) { return selected_.get() == items_[static_cast<std::size_t>(index)]; },
            [this](int index) { selected_.set(items_[static_cast<std::size_t>(index)]); });
    }

private:
    unaflow::Binding<T> selected_;
    std::vector<T> items_;
};

}  // namespace tessaloom
