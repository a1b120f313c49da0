#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include "Code/Common/Catalog/SectionItem.h"
#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"
#include "Code/Common/Models/Section.h"
#include "ViewKit/AnimatedRedactedModifier.h"
#include "tests/support/Settle.h"

namespace tessaloom::catalogwidgets {

// Until the widgets' posted work (layouts, queued calls, images handed over) has run out.
inline void settleWidgets() { ASSERT_TRUE(testsupport::settle()); }

inline Plugin catalogPlugin(std::int64_t id, std::string name = {}) {
    Plugin plugin;
    plugin.id = Plugin::Id{id};
    plugin.name = name.empty() ? "Glitch Titles " + std::to_string(id) : std::move(name);
    plugin.shortDescription = "Twenty animated titles with a digital glitch";
    return plugin;
}

inline Category catalogCategory(std::int64_t id, std::string name = {}) {
    Category category;
    category.id = Category::Id{id};
    category.name = name.empty() ? "Lower thirds " + std::to_string(id) : std::move(name);
    return category;
}

inline Section catalogSection(std::int64_t id, SectionType type, int items, std::string name = {}) {
    Section section;
    section.id = Section::Id{id};
    section.name = name.empty() ? "Section " + std::to_string(id) : std::move(name);
    section.itemsType = type;
    section.itemsCount = items + 8;
    for (int i = 0; i < items; ++i) {
        const std::int64_t itemId = id * 100 + i;
        if (type == SectionType::categories) {
            section.items.push_back(SectionItem{catalogCategory(itemId)});
        } else {
            section.items.push_back(SectionItem{catalogPlugin(itemId)});
        }
    }
    return section;
}

// Looks an item up among `items` by the identifier `idOf` gives it, as the store's dictionaries do.
template <class Item, class IdOf>
auto fixtureLookup(std::vector<Item> items, IdOf idOf) {
    using Id = std::decay_t<decltype(idOf(std::declval<const Item&>()))>;
    return std::function<std::optional<Item>(const Id&)>([items = std::move(items), idOf](const Id& id) -> std::optional<Item> {
        for (const auto& item : items) {
            if (idOf(item) == id) return item;
        }
        return std::nullopt;
    });
}

// The shimmer covers under `root` that are switched on.
inline int activeCovers(const QWidget& root) {
    int active = 0;
    // The cover has no meta-object of its own: findChildren cannot tell it from other widgets.
    for (auto* widget : root.findChildren<QWidget*>()) {
        const auto* cover = dynamic_cast<const basekit::AnimatedRedactedModifier*>(widget);
        active += cover && cover->isActive() && cover->isVisible() ? 1 : 0;
    }
    return active;
}

// The first widget under `root` of type T, for types without a meta-object of their own (findChild
// would take any widget for them).
template <class T>
T* firstChildOf(const QWidget& root) {
    for (auto* widget : root.findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<T*>(widget)) return found;
    }
    return nullptr;
}

// A left click where a user would click inside `area`: on the widget drawn there.
inline void clickInside(QWidget* area, QPoint at = QPoint(40, 40)) {
    QWidget* target = area->childAt(at);
    if (!target) target = area;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(area, at));
}

inline QMessageBox* shownAlert(const QWidget& root) {
    for (auto* box : root.window()->findChildren<QMessageBox*>()) {
        if (box->isVisible()) return box;
    }
    return nullptr;
}

}  // namespace tessaloom::catalogwidgets
