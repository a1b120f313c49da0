#pragma once

#include <string>
#include <vector>

#include <QComboBox>

#include "UnaflowCore/store/Binding.h"

namespace tessaloom {

// A non-editable combo box over a list of texts, bound to the chosen text. A click anywhere on the
// box opens its list. refresh() refills the entries from the items and selects the bound text without
// writing it back; only a choice the user makes in the list writes the binding. A bound text that
// matches no entry is shown as the box's text (in the text colour) with nothing selected. It wears
// the custom picker's face.
class ComboBoxView : public QComboBox {
public:
    ComboBoxView(std::vector<std::string> items, unaflow::Binding<std::string> text, QWidget* parent = nullptr);

    // New props: the entries and the bound text, shown without echo.
    void setItems(std::vector<std::string> items);
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::string> items_;
    unaflow::Binding<std::string> text_;
};

}  // namespace tessaloom
