#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/CustomViews/UI/PluginsGrid.h"
#include "Code/Common/UI/CustomPicker.h"
#include "Code/Common/UI/StackNavigationView.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "Code/Common/UIKit/Typography.h"
#include "UnaflowCore/store/Binding.h"

class QScrollArea;

namespace basekit {
class AnimatedRedactedModifier;
}

namespace unaflow {
class AlertPresenter;
}

namespace tessaloom {

class AdaptiveGrid;

// The parts the main catalog and the category and section pages draw alike.

QFont catalogFont(FontFace face, int pixelSize);

// Gives a catalog screen the window's background and returns its column, which has no margins.
QVBoxLayout* catalogScreenColumn(QWidget* screen);

// The items of `ids` that `find` knows, in the order of `ids`.
template <class Id, class Item>
std::vector<Item> catalogLookUp(const std::vector<Id>& ids, const std::function<std::optional<Item>(const Id&)>& find) {
    std::vector<Item> found;
    if (!find) return found;
    for (const auto& id : ids) {
        if (auto item = find(id)) found.push_back(std::move(*item));
    }
    return found;
}

// Shows a screen's alert over `host`: the presenter is made with the first props that bring the
// executor the dismissal is written from, and follows the status from then on.
void presentCatalogAlert(std::unique_ptr<unaflow::AlertPresenter>& presenter, QWidget* host,
                         const unaflow::Binding<unaflow::AlertBuilder::AlertStatus>& status,
                         const std::shared_ptr<unaflow::Executor>& main);

// A page's own navigation (no domain, back enabled, no back action of its own) whose pushed route is
// `*route`, a piece of the page's view state, under `owner`'s column.
template <class R>
StackNavigationView<R>* catalogPageNavigation(QWidget* owner, QVBoxLayout* column, unaflow::Router<R> router,
                                              std::optional<typename R::Route>* route, std::function<QWidget*()> root) {
    using Route = typename R::Route;
    auto* navigation = new StackNavigationView<R>(
        std::move(router),
        unaflow::Binding<std::optional<Route>>([route] { return *route; }, [route](const std::optional<Route>& next) { *route = next; }),
        std::move(root), false, true, nullptr, owner);
    column->addWidget(navigation);
    return navigation;
}

// The sort orders the pages offer, in the picker's order.
std::vector<PluginSortedType> catalogSortOrders();

// A page title's size: 38 while the width it may take is below 550, 50 from there on.
int catalogTitleSize(double availableWidth);

// One line of text that ends in "…" where the width runs out: a long server name never widens the page.
class CatalogLineLabel final : public QLabel {
public:
    explicit CatalogLineLabel(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Keeps a section row's title on one line within the row, ending in "…" where the row's width (less
// `trailing`, the control beside it, when there is one) runs out, so a long server name never widens
// the page. The full name stays in the title's tooltip.
void fitCatalogRowTitle(QWidget* row, QLabel* title, QWidget* trailing);

// Draws content that is still loading as grey shapes with a moving band: each covered widget, and
// every cell a covered grid builds (the grids make their cells lazily, as they come into view).
class CatalogRedaction final : public QObject {
public:
    explicit CatalogRedaction(QObject* parent = nullptr);

    void cover(QWidget* widget);
    void coverCells(AdaptiveGrid* grid);
    // Off: everything shows as drawn. Widgets covered later follow the last setting.
    void setActive(bool active);
    bool isActive() const { return active_; }
    // Drops every cover (the covered widgets are going away).
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<basekit::AnimatedRedactedModifier>> covers_;
    bool active_ = false;
};

// The category and section pages' frame: inside a scrolling page inset 50 left and right, a column
// with the title row (the title in a box 60 high, then at least 275 free) and the page's body 24
// below it, and the sort picker over the column's top right corner, 6 below its top. The title's
// size follows the width it may take. While inert the column ignores the pointer.
class CatalogListPage final : public QWidget {
public:
    CatalogListPage(int topInset, int bottomInset, QWidget* parent = nullptr);

    CatalogLineLabel* title() const { return title_; }
    void setTitle(const QString& text);
    // Replaces the body (the grid, or nothing); the page owns it.
    void setBody(QWidget* body);
    QWidget* body() const { return body_; }
    void setPicker(CustomPickerBase* picker);
    void setInert(bool inert);
    bool isInert() const;
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePicker();
    void fitTitle();

    QScrollArea* scroll_;
    QWidget* content_;
    QWidget* stack_;
    QVBoxLayout* column_;
    CatalogLineLabel* title_;
    QPointer<QWidget> body_;
    QPointer<CustomPickerBase> picker_;
};

// Makes a page's plugin grid (small cards, columns of at least 450, 10 apart) from the plugins, the
// cards' action and the grid's load-more action. Its cards follow the store, which only a container
// holds; the components get this maker in their props.
using MakeCatalogPluginsGrid = std::function<PluginsGrid*(std::vector<Plugin>, PluginsGrid::Action, std::function<void()>)>;
MakeCatalogPluginsGrid catalogPluginsGridMaker(std::weak_ptr<PluginsGrid::Store> store);
AdaptiveGridMetrics catalogPluginColumns();

using CatalogSortPicker = CustomPicker<PluginSortedType>;

// The kit's picker over the sort orders, bound to `sortBy`, closed, at most 5 rows.
CatalogSortPicker* makeCatalogSortPicker(unaflow::Binding<PluginSortedType> sortBy, QWidget* parent = nullptr);

}  // namespace tessaloom
