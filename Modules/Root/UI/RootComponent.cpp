/*
 * Fills the root window with one of two pages: the side bar, header bar and content area, or the
 * captions tool. setProps switches the page, reconciles the alert and, when the selection differs
 * from shown_, schedules a follow-up from the event loop. That follow-up reads the binding again
 * and lets showSelected build the screen and fade it in. Whichever page is absent has null
 * pointers, and the other methods test these to know what is up.
 */
#include "Modules/Root/UI/RootComponent.h"

#include <utility>

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/Captions/UI/CaptionsContrainer.h"
#include "Modules/Root/AppStore.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "Code/Common/UI/KitColor.h"

namespace tessaloom {
RootComponent::RootComponent() {
    setObjectName(QStringLiteral("root"));
    setMinimumSize(minimumWidth, minimumHeight);
    pages_ = new QStackedLayout(this);
    pages_->setContentsMargins(0, 0, 0, 0);
    // Seen by every click in the application; only presses inside this window are looked at.
    qApp->installEventFilter(this);
}

RootComponent::~RootComponent() {
    // qApp is null once the application object is gone, and a window may outlive it.
    if (qApp) qApp->removeEventFilter(this);
}

std::unique_ptr<QWidget> RootComponent::build(const RootRouting::Route& route) const {
    auto built = props_->router.view(route);
    // The router's view holds one of two branches; the widget is moved out of whichever is
    // present, so the caller owns it.
    return built.isTrueContent() ? std::move(built.trueContent()) : std::move(built.falseContent());
}

void RootComponent::setProps(const Props& props) {
    const bool first = !props_;
    props_ = props;
    if (props.isCaptionsPresentedValue) {
        // The page is built just on the change to captions; later props with the same flag keep
        // the existing widget.
        if (!captions_) showCaptions();
    } else if (!windowPage_) {
        showWindowContent();
    }
    if (first || !alert_) {
        alert_ = std::make_unique<unaflow::AlertPresenter>(this, props_->alertStatus, props_->main);
    }
    alert_->reconcile();
    // Compared with what was last followed, not with the previous props, so a selection that is
    // still pending is noticed again.
    const bool same = props.selectedMenuItemValue == shown_;
    if (!same) scheduleFollowUp();
}

void RootComponent::showWindowContent() {
    if (captions_) {
        pages_->removeWidget(captions_);
        // Deferred, so that a handler of the captions still on the call stack, such as the one
        // that asked to go back, can finish first.
        captions_->deleteLater();
        captions_ = nullptr;
    }
    windowPage_ = new QWidget;
    windowPage_->setObjectName(QStringLiteral("rootWindowContent"));
    auto* row = new QHBoxLayout(windowPage_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto sideBar = build(RootRouting::Route::sideBar());
    sideBar_ = sideBar.release();
    row->addWidget(sideBar_, 0);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    auto header = build(RootRouting::Route::headerBar());
    headerBar_ = header.release();
    right->addWidget(headerBar_, 0);

    contentArea_ = new QWidget;
    contentArea_->setObjectName(QStringLiteral("rootContentArea"));
    contentArea_->setMinimumSize(minimumContentWidth, minimumContentHeight);
    contentArea_->setAutoFillBackground(true);
    QPalette background = contentArea_->palette();
    background.setColor(QPalette::Window, qColor(NamedColors::tlBackground()));
    contentArea_->setPalette(background);
    contentStack_ = new QStackedLayout(contentArea_);
    contentStack_->setContentsMargins(0, 0, 0, 0);
    // StackAll keeps the old screen visible beneath the new one; showing one widget at a time
    // would leave nothing under the fade.
    contentStack_->setStackingMode(QStackedLayout::StackAll);
    right->addWidget(contentArea_, 1);
    row->addLayout(right, 1);

    pages_->addWidget(windowPage_);
    pages_->setCurrentWidget(windowPage_);
    // Shows the selection last followed, including one that changed while the captions were up.
    // The new page has no earlier screen to fade from.
    showSelected(false);
}

void RootComponent::showCaptions() {
    if (windowPage_) {
        pages_->removeWidget(windowPage_);
        windowPage_->deleteLater();
        windowPage_ = nullptr;
        // These widgets are children of the page and go with it. The null contentStack_ below
        // makes showSelected return early until the page is rebuilt.
        sideBar_ = headerBar_ = contentArea_ = nullptr;
        contentStack_ = nullptr;
        content_ = nullptr;
    }
    // Copied into the callback, because props_ is replaced at each setProps.
    auto back = props_->isCaptionsPresented;
    captions_ = new CaptionsContrainer(appStore(), std::function<void()>([back] { back.set(false); }), launchAgent_);
    pages_->addWidget(captions_);
    pages_->setCurrentWidget(captions_);
}

void RootComponent::scheduleFollowUp() {
    // Several prop changes before the timer fires share one follow-up, which reads the latest
    // selection.
    if (followUpPending_) return;
    followUpPending_ = true;
    QTimer::singleShot(0, this, [this] { followSelection(); });
}

void RootComponent::followSelection() {
    // Cleared before the screen is built, so a selection change made during the build can schedule
    // another follow-up.
    followUpPending_ = false;
    if (!props_) return;
    const auto wanted = props_->selectedMenuItem.get();  // as the binding reads now
    // A selection that went from titles to help and back before the timer fired builds nothing.
    if (wanted == shown_) return;
    shown_ = wanted;
    showSelected(true);
}

void RootComponent::showSelected(bool animated) {
    if (!contentStack_) return;  // the captions fill the window; the selection shows on return
    QPointer<QWidget> previous = content_;
    content_ = nullptr;
    // With no selection, or when the router gives no widget, content_ stays null and the previous
    // screen is removed without a fade.
    if (shown_) {
        auto screen = build(shown_->value);
        if (screen) {
            content_ = screen.release();
            contentStack_->addWidget(content_);
            contentStack_->setCurrentWidget(content_);
        }
    }
    if (!previous) return;
    // Nobody sees a hidden window change: no fade there.
    if (!animated || !content_ || !isVisible()) {
        contentStack_->removeWidget(previous);
        delete previous.data();
        return;
    }
    // A short cross-fade: the new screen fades in over the old one, which goes when it is covered.
    auto* effect = new QGraphicsOpacityEffect(content_);
    effect->setOpacity(0);
    content_->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", content_);
    fade->setDuration(crossFadeMilliseconds);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Captured apart from content_, which may name a later screen by the time this fade ends. If
    // help starts fading in over titles and settings is chosen midway, the first fade must still
    // finish help and remove titles.
    const QPointer<QWidget> shownNow = content_;
    connect(fade, &QPropertyAnimation::finished, this, [this, previous, shownNow] {
        if (previous && contentStack_) {
            contentStack_->removeWidget(previous);
            delete previous.data();
        }
        // Removing the effect also deletes it, and the screen paints directly again.
        if (shownNow) shownNow->setGraphicsEffect(nullptr);
    });
    previous->lower();
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

bool RootComponent::eventFilter(QObject* watched, QEvent* event) {
    // The application-wide filter also sees objects that are not widgets, so the type is tested
    // before the cast.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* clicked = static_cast<QWidget*>(watched);
        // A widget that takes focus on a click moves the focus itself, so it is left alone.
        if ((clicked == this || isAncestorOf(clicked)) && !(clicked->focusPolicy() & Qt::ClickFocus)) {
            // Ends text editing once the click has been handled, as clicking the window's background does.
            QTimer::singleShot(0, this, [this] {
                // Looked up when the timer fires, since handling the click may have moved the
                // focus. Focus outside this window is kept.
                QWidget* focused = QApplication::focusWidget();
                if (focused && (focused == this || isAncestorOf(focused))) focused->clearFocus();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tessaloom
