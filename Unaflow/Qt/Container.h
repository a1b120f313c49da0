#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWidget>

#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/store/Observation.h"
#include "UnaflowCore/store/Scope.h"

namespace unaflow {

// What a container shows: a widget made without arguments that draws itself from `Props` alone (plain
// values and std::function actions) and never sees the store. setProps updates the widgets it already
// has; rebuilding them would lose the user's focus and keystrokes.
template <class C>
concept Component = std::derived_from<C, QWidget> && std::default_initializable<C> &&
                    std::equality_comparable<typename C::Props> && requires(C& component, const typename C::Props& props) {
                        component.setProps(props);
                    };

// A screen's container: owns its component, maps the store's state to the component's props and
// hands them over. A screen derives from it and gives scope() (the parts of the state its props come
// from) and map(); the hooks are optional.
//
// On the first show the container loads: it subscribes through the store's observe(), maps the state
// and sets the first props, then runs onContainerDidLoad. From then on props are mapped again only
// after a change of the scope, and setProps runs only when they differ from the last ones set. Every
// show runs onContainerAppear (after the load), every hide onContainerDisappear, once per appearance.
// A container that goes away without being hidden (deleted with its page, whose removal sends no hide
// event) must still reset what it showed: the base cannot run the derived hook from its own
// destructor, so a container whose hook matters calls disappear() from its destructor. Deliveries come
// from the store's main executor, so the container must live on the GUI thread; destroying it with a
// delivery still queued is safe (the subscription ends first).
template <class State, Component C>
class Container : public QWidget {
public:
    using Props = typename C::Props;
    using Store = EnvironmentStore<State>;

    explicit Container(std::shared_ptr<Store> store, QWidget* parent = nullptr)
        : QWidget(parent), store_(std::move(store)), component_(new C) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(component_);
    }

    C* component() const { return component_; }
    const std::shared_ptr<Store>& store() const { return store_; }
    bool isLoaded() const { return subscription_.isActive(); }

    // Runs onContainerDisappear unless the container is not on screen or already ran it since it last
    // appeared; for the destructor of a container whose hook matters, and for owners that remove it
    // without hiding it.
    void disappear() {
        if (!loaded_ || !appeared_) return;
        appeared_ = false;
        onContainerDisappear(*store_);
    }

    // Loads without waiting for the first show (a container that starts hidden but must follow the
    // state). Does nothing once loaded.
    void load() {
        if (loaded_) return;
        loaded_ = true;
        subscription_ = store_->observe(
            scope(), [this](const State& state) { return map(state); },
            [this](const Props& props) { component_->setProps(props); }, Store::Delivery::nowAndOnChange);
        onContainerDidLoad(*store_);
    }

protected:
    virtual Scope<State> scope() const = 0;
    virtual Props map(const State& state) const = 0;

    virtual void onContainerDidLoad(Store&) {}
    virtual void onContainerAppear(Store&) {}
    virtual void onContainerDisappear(Store&) {}

    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (event->spontaneous()) return;  // the window system re-showing us is not a new appearance
        load();
        appeared_ = true;
        onContainerAppear(*store_);
    }

    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        if (event->spontaneous()) return;
        disappear();
    }

private:
    std::shared_ptr<Store> store_;
    C* component_;  // a child: deleted by QWidget after every member here
    bool loaded_ = false;
    bool appeared_ = false;  // shown, and not hidden or gone away since
    // Last, so it is destroyed first: no delivery reaches a container being torn down.
    Observation subscription_;
};

}  // namespace unaflow
