#include "Code/Common/CustomViews/UI/InstallButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include "AccessibilityIds/PluginWidgets.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UIKit/ButtonStyles.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Platform/Localizer.h"

namespace tessaloom {
namespace {

// The running download: a disabled button of the secondary style (150 by 40) whose label is a
// determinate bar (total 1.0) in tlSecondary on a faint track, inside the style's padding. Neither
// takes a click.
class InstallProgressTrack : public QWidget {
public:
    using QWidget::QWidget;
    void setValue(double value) {
        value_ = value;
        update();
    }
    double value() const { return value_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        constexpr qreal trackHeight = 4;
        const QRectF track(0, (height() - trackHeight) / 2, width(), trackHeight);
        QColor trackColor = qColor("tlSecondary");
        trackColor.setAlphaF(0.25f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(trackColor);
        painter.drawRoundedRect(track, trackHeight / 2, trackHeight / 2);
        if (value_ > 0) {
            QRectF fill = track;
            fill.setWidth(track.width() * value_);
            painter.setBrush(qColor("tlSecondary"));
            painter.drawRoundedRect(fill, trackHeight / 2, trackHeight / 2);
        }
    }

private:
    double value_ = 0;
};

class InstallProgressFace : public QWidget {
public:
    explicit InstallProgressFace(QWidget* parent)
        : QWidget(parent), frame_(new StyledButton(SecondaryButtonStyle{}, {}, this)), track_(new InstallProgressTrack(frame_)) {
        frame_->setObjectName(QStringLiteral("installProgressFrame"));
        // Only a drawing: it takes neither the pointer nor the keyboard, and stays enabled so it keeps
        // the outline of a live button.
        frame_->setFocusPolicy(Qt::NoFocus);
        frame_->setAttribute(Qt::WA_TransparentForMouseEvents);
        track_->setObjectName(QStringLiteral("installProgressTrack"));
    }
    void setValue(double value) { track_->setValue(value); }
    double value() const { return track_->value(); }

protected:
    void resizeEvent(QResizeEvent*) override {
        frame_->setGeometry(rect());
        const int inset = buttonMetrics(SecondaryButtonStyle{}).horizontalPadding;
        track_->setGeometry(rect().adjusted(inset, 0, -inset, 0));
    }

private:
    StyledButton* frame_;
    InstallProgressTrack* track_;
};

ButtonStyle installButtonStyleFor(const InstallButtonState& state) {
    if (state.kind == InstallButtonKind::uninstall) {
        return WarningButtonStyle(true);
    }
    // The main style draws "disabled" before "loading"; the waiting face wants the loading look, so the
    // style stays enabled and the widget itself refuses clicks.
    return MainButtonStyle(true, state.isLoading, false, NamedColors::quaternary());
}

}  // namespace

InstallButton::InstallButton(const Inputs& inputs, std::function<void()> toggle, QWidget* parent)
    : QWidget(parent),
      inputs_(inputs),
      toggle_(std::move(toggle)),
      lock_(inputs.failureCount),
      button_(new StyledButton(MainButtonStyle{}, {}, this)),
      bar_(new InstallProgressFace(this)) {
    bar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    AccessibilityIds::setAccessiblityId(*button_, AccessibilityIds::PluginWidgets::installButton);
    AccessibilityIds::setAccessiblityId(*bar_, AccessibilityIds::PluginWidgets::installProgressBar);
    button_->setAction([this] { tapped(); });
    refresh();
}

void InstallButton::setInputs(const Inputs& inputs) {
    inputs_ = inputs;
    lock_.update(inputs.progress.has_value(), inputs.failureCount);
    refresh();
}

InstallButtonState InstallButton::state() const {
    return installButtonState(inputs_.isInstalled, inputs_.progress, lock_.isLocked());
}

QSize InstallButton::sizeHint() const {
    const InstallButtonState current = state();
    return {current.width, current.height};
}

void InstallButton::tapped() {
    // The style's disabled look does not block a click; the lock does.
    if (lock_.tap(inputs_.isInstalled, inputs_.progress.has_value(), inputs_.isSignedIn)) {
        refresh();
        if (toggle_) toggle_();
    }
}

void InstallButton::refresh() {
    const InstallButtonState current = state();
    setFixedSize(current.width, current.height);
    const bool showsBar = current.kind == InstallButtonKind::progress;
    bar_->setVisible(showsBar);
    button_->setVisible(!showsBar);
    bar_->setGeometry(rect());
    button_->setGeometry(rect());
    static_cast<InstallProgressFace*>(bar_)->setValue(current.barValue);
    if (!showsBar) {
        button_->setButtonStyle(installButtonStyleFor(current));
        button_->setText(QString::fromStdString(platform::Localizer::localized(current.titleKey)));
        button_->setEnabled(current.isEnabled);
    }
    updateGeometry();
}

}  // namespace tessaloom
