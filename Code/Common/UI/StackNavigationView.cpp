#include "Code/Common/UI/StackNavigationView.h"

#include <QPropertyAnimation>

#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StackNavigationSubview.h"
#include "Code/Common/UI/TrailingNavigationBar.h"

namespace tessaloom {

namespace {

constexpr int rootBand = 45;
constexpr int slideMilliseconds = 250;

}  // namespace

StackNavigationViewBase::StackNavigationViewBase(std::function<QWidget*()> rootView, bool domain, bool isBackEnabled,
                                                 std::function<void()> onBackAction, QWidget* parent)
    : QWidget(parent), makeRoot_(std::move(rootView)), domain_(domain), isBackEnabled_(isBackEnabled), onBackAction_(std::move(onBackAction)) {}

StackNavigationViewBase::~StackNavigationViewBase() {
    if (slide_) slide_->stop();
}

QWidget* StackNavigationViewBase::pageContent() const { return page_ ? page_->content() : nullptr; }

bool StackNavigationViewBase::animates() const { return animated_ && isVisible(); }

QRect StackNavigationViewBase::rootGeometry() const {
    // Without domain an empty band 45 pixels high sits above the root.
    return domain_ ? rect() : rect().adjusted(0, rootBand, 0, 0);
}

void StackNavigationViewBase::refresh() {
    finishSlide();
    const bool wantsPage = hasRoute();
    if (!page_ && !wantsPage) {
        showRoot();
    } else if (!page_ && wantsPage) {
        push();
    } else if (page_ && wantsPage) {
        // Page to page: the same page stays, its content is rebuilt, nothing slides. The old content is
        // hidden before it goes, so its screens reset their forms before the new one loads.
        if (routeDiffersFromShown()) {
            if (QWidget* old = page_->content()) old->hide();
            page_->setContent(buildPageContent());
        }
    } else {
        pop();
    }
}

void StackNavigationViewBase::back() {
    if (onBackAction_) {
        onBackAction_();
    } else {
        clearRoute();
    }
    refresh();
}

void StackNavigationViewBase::showRoot() {
    if (root_ || !makeRoot_) return;
    root_ = makeRoot_();
    if (!root_) return;
    root_->setParent(this);
    root_->setGeometry(rootGeometry());
    root_->show();
    root_->lower();
}

void StackNavigationViewBase::push() {
    page_ = new StackNavigationSubview(isBackEnabled_, TrailingNavigationBar::of(this), [this] { back(); }, this);
    page_->setObjectName(QStringLiteral("stackPage"));
    if (domain_) {
        // The page hides the root under it completely.
        page_->setAutoFillBackground(true);
        QPalette palette = page_->palette();
        palette.setColor(QPalette::Window, qColor("tlBackground"));
        page_->setPalette(palette);
    }
    page_->setContent(buildPageContent());
    page_->setGeometry(rect());
    page_->show();
    page_->raise();
    const auto removeRoot = [this] {
        if (!domain_ && root_) {
            // Deleting sends no hide event: hidden first, so the screens in it reset their forms.
            root_->hide();
            delete root_;
            root_ = nullptr;
        }
    };
    if (animates()) {
        slide(page_, QPoint(width(), 0), QPoint(0, 0), removeRoot);
    } else {
        removeRoot();
    }
}

void StackNavigationViewBase::pop() {
    StackNavigationSubview* leaving = page_;
    page_ = nullptr;
    forgetShownRoute();
    // Without domain the root is built anew, under the page that slides away.
    showRoot();
    leaving->raise();
    const auto remove = [leaving] {
        leaving->hide();  // the screens on the page reset their forms (deleting alone sends no hide event)
        delete leaving;
    };
    if (animates()) {
        slide(leaving, leaving->pos(), QPoint(width(), 0), remove);
    } else {
        remove();
    }
}

void StackNavigationViewBase::slide(QWidget* widget, QPoint from, QPoint to, std::function<void()> done) {
    auto* animation = new QPropertyAnimation(widget, "pos", this);
    animation->setDuration(slideMilliseconds);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setStartValue(from);
    animation->setEndValue(to);
    widget->move(from);
    slideDone_ = std::move(done);
    slide_ = animation;
    connect(animation, &QPropertyAnimation::finished, this, [this] { finishSlide(); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void StackNavigationViewBase::finishSlide() {
    if (!slideDone_) return;
    // A new change while a page slides first completes the slide, so no widget is left half way.
    auto done = std::move(slideDone_);
    slideDone_ = nullptr;
    if (slide_) {
        slide_->stop();
        slide_ = nullptr;
    }
    if (page_) page_->move(0, 0);
    done();
}

void StackNavigationViewBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (root_) root_->setGeometry(rootGeometry());
    if (page_ && !slide_) page_->setGeometry(rect());
    if (page_) page_->resize(size());
}

}  // namespace tessaloom
