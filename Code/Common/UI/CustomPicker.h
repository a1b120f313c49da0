#pragma once

#include <utility>
#include <vector>

#include "Code/Common/UI/CustomPickerBase.h"
#include "Code/Common/UIKit/Pickerable.h"
#include "UnaflowCore/store/Binding.h"

namespace tessaloom {

// The kit's drop-down list over the choices `items`, bound to `selection`. A click on a row closes the
// list and then writes that item into the binding (also when it is the item already chosen). The
// caller shows a choice made elsewhere with refresh(), and new choices with setItems().
template <Pickerable T>
class CustomPicker : public CustomPickerBase {
public:
    CustomPicker(std::vector<T> items, unaflow::Binding<T> selection, double maxCount = 5, QWidget* parent = nullptr)
        : CustomPickerBase(maxCount, parent), items_(std::move(items)), selection_(std::move(selection)) {
        rebuild();
    }

    void setItems(std::vector<T> items) {
        items_ = std::move(items);
        rebuild();
    }
    const std::vector<T>& items() const { return items_; }

    // Shows the bound choice in the box.
    void refresh() {
        const T current = selection_.get();
        setCurrent(Row{QString::fromStdString(title(current)), image(current), 0});
    }

protected:
    void rowChosen(int index) override {
        if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
            return;
        }
        const T chosen = items_[static_cast<std::size_t>(index)];
        setPresented(false);
        selection_.set(chosen);
        refresh();
    }

private:
    void rebuild() {
        std::vector<Row> rows;
        const auto opacities = pickerLineOpacities(items_);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            rows.push_back(Row{QString::fromStdString(title(items_[i])), image(items_[i]), opacities[i]});
        }
        setRows(std::move(rows));
        refresh();
    }

    std::vector<T> items_;
    unaflow::Binding<T> selection_;
};

}  // namespace tessaloom
