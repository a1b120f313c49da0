#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace tessaloom {

// A prompt of the captions tool laid over the whole of its parent: black at 60 % under a card of a
// fixed size in the middle. It fades in and out on the tool's spring (no overshoot, response 0.5 s)
// and takes every click while shown, so nothing beneath it can be used; the card takes the keyboard
// while it is shown and hands it back to where it was when it goes.
class CaptionsAlertOverlay : public QWidget {
public:
    // `card` becomes the overlay's child, fixed at `cardSize`.
    CaptionsAlertOverlay(QWidget* card, QSize cardSize, QWidget* parent);

    void setPresented(bool presented);
    bool isPresented() const { return presented_; }
    QWidget* card() const { return card_; }
    // The fade, to step it in tests.
    QVariantAnimation* fade() const { return fade_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setShown(double shown);

    QWidget* card_;
    QGraphicsOpacityEffect* opacity_ = nullptr;
    QVariantAnimation* fade_;
    bool presented_ = false;
    QPointer<QWidget> returnFocus_;  // where the keyboard was before the card took it
};

}  // namespace tessaloom
