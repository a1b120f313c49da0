#include "Modules/Auth/UI/AuthComponent.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "Code/Common/UI/SheetPlacement.h"
#include "Modules/AccountKit/UI/AccountScreenParts.h"

namespace tessaloom {

AuthComponent::AuthComponent() {
    setObjectName(QStringLiteral("authSwitcher"));
    accountscreen::fillBackground(*this);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(true);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    accountscreen::fillBackground(*content);
    stack_ = new QVBoxLayout(content);
    stack_->setContentsMargins(0, topPadding, 0, 0);
    stack_->setSpacing(0);
    stack_->addStretch(1);
    scroller_->setWidget(content);
    // A screen that grows (its messages shown) asks its sheet to grow with it.
    content->installEventFilter(this);
    frame->addWidget(scroller_);
}

std::optional<int> AuthComponent::room() const {
    const QWidget* sheet = window();
    const QWidget* owner = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    if (!owner) return std::nullopt;
    // The sheet's own frame and whatever it holds around this view come off the window's height.
    const int around = (sheet->frameGeometry().height() - sheet->height()) + (sheet->height() - height());
    return std::max(0, sheetBounds(owner).height() - around);
}

// The screen's size, at least the floor; never taller than the room over the window (unless the floor
// is), where the screen scrolls instead and keeps room for the scroll bar.
QSize AuthComponent::bounded(QSize wanted) const {
    wanted = wanted.expandedTo(QSize(minimumWidth, minimumHeight));
    const std::optional<int> limit = room();
    if (limit && wanted.height() > std::max(*limit, minimumHeight)) {
        wanted.setHeight(std::max(*limit, minimumHeight));
        wanted.setWidth(wanted.width() + scroller_->verticalScrollBar()->sizeHint().width());
    }
    return wanted;
}

// A floor, not a fixed minimum: the screen's own minimum (its messages shown) may be taller, and the
// sheet grows with it instead of squashing its fields, as far as its window allows.
QSize AuthComponent::minimumSizeHint() const { return bounded(scroller_->widget()->minimumSizeHint()); }

QSize AuthComponent::sizeHint() const { return bounded(scroller_->widget()->sizeHint()); }

bool AuthComponent::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroller_->widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QWidget::eventFilter(watched, event);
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
        current_->setParent(scroller_->widget());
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
