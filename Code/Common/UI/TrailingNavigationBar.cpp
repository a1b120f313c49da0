#include "Code/Common/UI/TrailingNavigationBar.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace tessaloom {

namespace {

constexpr const char* propertyName = "tessaloom.trailingNavigationBar";

}  // namespace

TrailingNavigationBar::TrailingNavigationBar(bool isVisible, Content content, double offset, QObject* parent)
    : QObject(parent), isVisible_(isVisible), content_(std::move(content)), offset_(offset) {}

void TrailingNavigationBar::setVisible(bool isVisible) {
    isVisible_ = isVisible;
    changed();
}

void TrailingNavigationBar::setContent(Content content) {
    disconnect(ownerGone_);
    content_ = std::move(content);
    changed();
}

void TrailingNavigationBar::setContent(QObject* owner, Content content) {
    disconnect(ownerGone_);
    content_ = std::move(content);
    if (owner) {
        // `destroyed` comes after the owner's own destructor has run: only the bar is touched then.
        ownerGone_ = connect(owner, &QObject::destroyed, this, [this] { clear(); });
    }
    changed();
}

void TrailingNavigationBar::setOffset(double offset) {
    offset_ = offset;
    changed();
}

void TrailingNavigationBar::clear() {
    disconnect(ownerGone_);
    isVisible_ = false;
    offset_ = 0;
    content_ = {};
    changed();
}

TrailingNavigationBar* TrailingNavigationBar::of(const QWidget* widget) {
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        const QVariant value = at->property(propertyName);
        if (auto* bar = dynamic_cast<TrailingNavigationBar*>(value.value<QObject*>())) return bar;
    }
    return defaultBar();
}

void TrailingNavigationBar::setFor(QWidget* owner, TrailingNavigationBar* bar) {
    owner->setProperty(propertyName, QVariant::fromValue<QObject*>(bar));
}

void TrailingNavigationBar::observe(QObject* context, std::function<void()> observer) {
    observers_.emplace_back(context, std::move(observer));
}

void TrailingNavigationBar::changed() {
    std::erase_if(observers_, [](const auto& entry) { return entry.first.isNull(); });
    // A copy: an observer may add observers (a rebuilt bar) while this runs.
    const auto observers = observers_;
    for (const auto& [context, observer] : observers) {
        if (context) observer();
    }
}

TrailingNavigationBar* TrailingNavigationBar::defaultBar() {
    // Kept for the life of the process, as every stack without an owner's bar shares it.
    static TrailingNavigationBar* const shared = new TrailingNavigationBar();
    return shared;
}

}  // namespace tessaloom
