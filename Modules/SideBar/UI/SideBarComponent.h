#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QScrollArea>

#include "Modules/Root/MenuItem.h"

namespace tessaloom {

class SideBarEntryButton;

// The column of the marketplace's entries on the left of the main window. The selected entry shows
// its filled icon in white on the main button fill; the others their plain icon in grey70 on a
// clear background. A click first ends any text editing (posted to the event loop), then runs the
// entry's own action (help) or writes its identifier, also when it is selected already. Without a
// help address the help entry is disabled and says why in its tool tip.
class SideBarComponent final : public QScrollArea {
public:
    struct Props {
        std::vector<MenuItem> items;
        std::optional<MenuItem::Id> selectedMenuItem;                 // what the selection reads now
        std::function<void(const MenuItem::Id&)> selectMenuItem;    // writes the selection
        bool isHelpAvailable = false;

        friend bool operator==(const Props& a, const Props& b) {
            return a.selectedMenuItem == b.selectedMenuItem && a.isHelpAvailable == b.isHelpAvailable &&
                   a.items.size() == b.items.size();
        }
    };

    static constexpr int width = 180;

    SideBarComponent();
    void setProps(const Props& props);

private:
    void clicked(std::size_t index);

    Props props_;
    QWidget* column_ = nullptr;
    std::vector<SideBarEntryButton*> buttons_;
};

}  // namespace tessaloom
