#include "Modules/Auth/UI/AuthComponent.h"

#include <memory>
#include <utility>

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "Modules/AccountKit/UI/AccountScreenParts.h"

namespace tessaloom {

AuthComponent::AuthComponent() {
    setObjectName(QStringLiteral("authSwitcher"));
    accountscreen::fillBackground(*this);
    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(0, topPadding, 0, 0);
    stack_->setSpacing(0);
    stack_->addStretch(1);
}

// A floor, not a fixed minimum: the screen's own minimum (its messages shown) may be taller, and the
// sheet grows with it instead of squashing its fields.
QSize AuthComponent::minimumSizeHint() const {
    return QWidget::minimumSizeHint().expandedTo(QSize(minimumWidth, minimumHeight));
}

void AuthComponent::setProps(const Props& props) {
    props_ = props;
    if (!selectedRoute_) select(props.initialRoute);
}

AuthRouting::Route AuthComponent::route(RouteId id) {
    // The switches may outlive this view inside a registered alert's button: they hold it weakly.
    const auto to = [self = QPointer<AuthComponent>(this)](RouteId target) {
        return [self, target] {
            if (self) self->select(target);
        };
    };
    switch (id) {
        case RouteId::signIn:
            return {AuthRouting::Route::SignIn{to(RouteId::signUp), to(RouteId::forgotPassword)}};
        case RouteId::signUp:
            return {AuthRouting::Route::SignUp{to(RouteId::signIn)}};
        case RouteId::forgotPassword:
            return {AuthRouting::Route::ForgotPassword{to(RouteId::signIn)}};
    }
    return {AuthRouting::Route::SignIn{}};
}

void AuthComponent::select(RouteId id) {
    if (!props_) return;
    selectedRoute_ = id;
    auto built = props_->router.view(route(id));
    std::unique_ptr<QWidget> screen = built.isTrueContent() ? std::move(built.trueContent()) : std::move(built.falseContent());
    if (current_) {
        // The switch may come from a button of the screen going away: delete it once that returned.
        stack_->removeWidget(current_);
        current_->hide();
        current_->deleteLater();
        current_ = nullptr;
    }
    if (screen) {
        current_ = screen.release();
        current_->setParent(this);
        stack_->insertWidget(0, current_);
        if (isVisible()) current_->show();
    }
}

void AuthComponent::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    QTimer::singleShot(0, this, [self = QPointer<AuthComponent>(this)] {
        if (!self) return;
        if (QWidget* editing = self->window()->focusWidget()) editing->clearFocus();
    });
}

}  // namespace tessaloom
