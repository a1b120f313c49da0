#pragma once

#include <optional>

#include <QWidget>

#include "Modules/Auth/AuthRouting.h"
#include "Modules/Auth/UI/AuthRoutingViews.h"
#include "Unaflow/flows/Router.h"

class QScrollArea;
class QVBoxLayout;

namespace tessaloom {

// The auth switcher's view: one of the three account screens on the dark background, at least
// minimumWidth x minimumHeight, and more where the screen needs more (its messages shown), up to the
// height of the window its sheet stands over; a screen taller than that scrolls. It keeps the screen it shows to itself: the first props choose it,
// later props never reset it, and the screens switch it through the actions their routes carry.
// Every switch builds a new screen from the router, so the screen's load step runs again and its
// typed texts start empty; nothing is dispatched. A click on the background ends text editing (the
// typed text stays).
class AuthComponent final : public QWidget {
public:
    using RouteId = AuthRouting::Route::Id;

    struct Props {
        RouteId initialRoute = RouteId::signIn;
        unaflow::Router<AuthRoutingViews> router;

        friend bool operator==(const Props& a, const Props& b) { return a.initialRoute == b.initialRoute; }
    };

    static constexpr int minimumWidth = 600;
    static constexpr int minimumHeight = 700;
    static constexpr int topPadding = 40;

    AuthComponent();

    void setProps(const Props& props);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    const std::optional<RouteId>& selectedRoute() const { return selectedRoute_; }
    // The screen shown now (a container), or nullptr before the first props.
    QWidget* currentScreen() const { return current_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void select(RouteId id);
    AuthRouting::Route route(RouteId id);

    std::optional<Props> props_;
    std::optional<RouteId> selectedRoute_;
    // The height the sheet may take over its window, or none while it stands over none.
    std::optional<int> room() const;
    QSize bounded(QSize wanted) const;

    QScrollArea* scroller_ = nullptr;
    QVBoxLayout* stack_ = nullptr;
    QWidget* current_ = nullptr;  // a child
};

}  // namespace tessaloom
