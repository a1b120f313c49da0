#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "Modules/Root/RootRouting.h"

class QPushButton;

namespace tessaloom {

// STAND-IN until the account screens' side bar is built here: one button per side-bar entry, the
// selected one checked, each click selecting its route.
class SideBarComponent final : public QWidget {
public:
    struct Item {
        std::string title;
        RootRouting::Route route;
        std::string accessibilityId;
        friend bool operator==(const Item&, const Item&) = default;
    };

    struct Props {
        std::vector<Item> items;
        std::string selectedRouteId;  // empty: nothing selected
        std::function<void(const RootRouting::Route&)> select;

        friend bool operator==(const Props& a, const Props& b) {
            return a.items == b.items && a.selectedRouteId == b.selectedRouteId;
        }
    };

    SideBarComponent();
    void setProps(const Props& props);

private:
    Props props_;
    std::vector<QPushButton*> buttons_;
};

}  // namespace tessaloom
