#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QPointer>
#include <QWidget>

#include "Unaflow/flows/Router.h"
#include "UnaflowCore/store/Binding.h"

class QPropertyAnimation;

namespace tessaloom {

class StackNavigationSubview;
class TrailingNavigationBar;

// One-level navigation: a screen's root view and, above it, at most one pushed page, chosen by an
// optional route that the screen keeps in its own state and lends through a binding (none shows the
// root). This base holds everything but the route type; StackNavigationView<R> below adds the
// router and the binding.
//
// Transitions, decided by refresh() from the bound route:
//   root -> page: the page slides in from the trailing edge. With `domain` the root stays laid out
//                 (and keeps its state) under the page, which fills tlBackground; without it the
//                 root is removed.
//   page -> page: the page stays, its content is rebuilt for the new route, nothing slides.
//   page -> root: the page slides out to the trailing edge; without `domain` the root is built anew.
// Without `domain` the root sits under a 45-pixel empty band. Slides play only while the view is on
// screen and animations are on; otherwise changes show at once.
//
// Back runs `onBackAction` when given (the caller then clears or changes the route itself), else
// writes none into the binding; either way the view then refreshes from the binding.
class StackNavigationViewBase : public QWidget {
public:
    // Shows what the bound route asks for now. Owners call it whenever their state changed.
    void refresh();
    void back();

    QWidget* rootView() const { return root_; }
    StackNavigationSubview* page() const { return page_; }
    QWidget* pageContent() const;
    bool isDomain() const { return domain_; }
    void setAnimated(bool animated) { animated_ = animated; }

protected:
    StackNavigationViewBase(std::function<QWidget*()> rootView, bool domain, bool isBackEnabled, std::function<void()> onBackAction,
                            QWidget* parent);
    ~StackNavigationViewBase() override;

    // The route type's part: whether a route is bound, whether it differs from the one the page
    // shows, building the page content for the bound route (remembering it as shown), forgetting
    // the shown route, and writing none into the binding.
    virtual bool hasRoute() const = 0;
    virtual bool routeDiffersFromShown() const = 0;
    virtual QWidget* buildPageContent() = 0;
    virtual void forgetShownRoute() = 0;
    virtual void clearRoute() = 0;

    void resizeEvent(QResizeEvent* event) override;

private:
    void showRoot();
    void push();
    void pop();
    void finishSlide();
    bool animates() const;
    QRect rootGeometry() const;
    void slide(QWidget* widget, QPoint from, QPoint to, std::function<void()> done);

    std::function<QWidget*()> makeRoot_;
    bool domain_;
    bool isBackEnabled_;
    std::function<void()> onBackAction_;
    bool animated_ = true;
    QWidget* root_ = nullptr;
    StackNavigationSubview* page_ = nullptr;
    QPointer<QPropertyAnimation> slide_;
    std::function<void()> slideDone_;
};

// The navigation over a routing whose views are widgets (Destination and AnyView are
// std::unique_ptr<QWidget>, as for RouterView).
template <unaflow::Routing R>
class StackNavigationView : public StackNavigationViewBase {
public:
    using Route = typename R::Route;

    StackNavigationView(unaflow::Router<R> router, unaflow::Binding<std::optional<Route>> currentSubview,
                        std::function<QWidget*()> rootView, bool domain, bool isBackEnabled, std::function<void()> onBackAction,
                        QWidget* parent = nullptr)
        : StackNavigationViewBase(std::move(rootView), domain, isBackEnabled, std::move(onBackAction), parent),
          router_(std::move(router)),
          currentSubview_(std::move(currentSubview)) {
        refresh();
    }

    unaflow::Router<R>& router() { return router_; }

protected:
    bool hasRoute() const override { return currentSubview_.get().has_value(); }
    bool routeDiffersFromShown() const override {
        const auto route = currentSubview_.get();
        return route && (!shown_ || !(*shown_ == *route));
    }
    QWidget* buildPageContent() override {
        shown_ = currentSubview_.get();
        if (!shown_) return nullptr;
        auto built = router_.view(*shown_);
        std::unique_ptr<QWidget> widget = built.isTrueContent() ? std::move(built.trueContent()) : std::move(built.falseContent());
        return widget.release();
    }
    void forgetShownRoute() override { shown_.reset(); }
    void clearRoute() override { currentSubview_.set(std::nullopt); }

private:
    unaflow::Router<R> router_;
    unaflow::Binding<std::optional<Route>> currentSubview_;
    std::optional<Route> shown_;
};

}  // namespace tessaloom
