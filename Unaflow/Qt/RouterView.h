#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QVBoxLayout>
#include <QWidget>

#include "Unaflow/flows/Router.h"

namespace unaflow {

// Shows the view of the current route of a screen. A routing for widgets builds
// std::unique_ptr<QWidget> (its Destination, and its AnyView for mocks). The view is built anew only
// when the route changes: setting the route it already shows keeps the widget, and with it whatever
// the user typed or scrolled there.
template <Routing R>
class RouterView : public QWidget {
public:
    using Route = typename R::Route;

    explicit RouterView(Router<R> router, QWidget* parent = nullptr) : QWidget(parent), router_(std::move(router)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    void setRoute(const Route& route) {
        if (route_ && *route_ == route) return;
        route_ = route;
        auto built = router_.view(route);
        std::unique_ptr<QWidget> widget = built.isTrueContent() ? std::move(built.trueContent()) : std::move(built.falseContent());
        if (current_) {
            layout()->removeWidget(current_);
            delete current_;
            current_ = nullptr;
        }
        if (widget) {
            current_ = widget.release();
            layout()->addWidget(current_);
        }
    }

    const std::optional<Route>& route() const { return route_; }
    QWidget* currentView() const { return current_; }
    Router<R>& router() { return router_; }

private:
    Router<R> router_;
    std::optional<Route> route_;
    QWidget* current_ = nullptr;  // a child
};

}  // namespace unaflow
