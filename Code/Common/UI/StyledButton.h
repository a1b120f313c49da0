#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QPixmap>

#include "Code/Common/UIKit/ButtonStyles.h"

class QVariantAnimation;

namespace tessaloom {

// The one painted button of the kit, drawn in any of the six styles (ButtonStyles.h decides the
// look; this widget reports pointer and press and paints). The label is a text in the kit's
// subheadline font, a picture, or a picture then a text. A style never blocks the click: a style
// whose isEnabled is false still emits clicked(); only setEnabled(false) does, and only the bordered
// style draws that as disabled. Colour changes animate briefly while the button is on screen.
// The main, secondary, warning and plain styles show a press (and its release) one event-loop turn
// after Qt reports it; the bordered and alert styles show it at once. It takes the focus by Tab,
// shows it with the kit's focus ring, and Return or Space presses it.
class StyledButton : public QAbstractButton {
public:
    // How the picture is coloured: as drawn, in the label's colour, or in a colour of its own.
    struct ImageTint {
        enum class Kind { none, content, fixed } kind = Kind::none;
        QColor color;
        static ImageTint none() { return {}; }
        static ImageTint content() { return {Kind::content, {}}; }
        static ImageTint fixed(QColor color) { return {Kind::fixed, color}; }
    };

    explicit StyledButton(ButtonStyle style, const QString& text = {}, QWidget* parent = nullptr);
    ~StyledButton() override;

    void setButtonStyle(const ButtonStyle& style);
    const ButtonStyle& buttonStyle() const { return style_; }

    // The picture before the text; tinted templates take the tint's colour at every paint.
    void setImage(std::function<QPixmap(QSize, std::optional<QColor>)> image, QSize size, ImageTint tint = ImageTint::none());
    // Space between picture and text (the style's 10 unless set).
    void setLabelSpacing(int spacing);
    // Extra space around the label (padding of the call site, in addition to the style's).
    void setExtraPadding(QMargins padding);

    // Runs `action` on every click.
    void setAction(std::function<void()> action);

    // What is painted now (for tests and the gallery).
    ButtonLook currentLook() const;
    bool isHovered() const { return hover_; }
    bool showsIndicator() const { return currentLook().showsIndicator; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void lookMayHaveChanged();
    void showPressLater(bool pressed);
    QSize labelSize() const;
    QMargins padding() const;

    ButtonStyle style_;
    bool hover_ = false;
    bool pressShown_ = false;  // the deferred copy of isDown() of the styles that defer it
    std::function<QPixmap(QSize, std::optional<QColor>)> image_;
    QSize imageSize_;
    ImageTint tint_;
    std::optional<int> labelSpacing_;
    QMargins extraPadding_;
    std::function<void()> action_;

    // The look drawn is a blend from the previous look to the target over a short animation.
    ButtonLook fromLook_;
    ButtonLook targetLook_;
    double blend_ = 1.0;
    QVariantAnimation* blendAnimation_ = nullptr;
    QVariantAnimation* spinner_ = nullptr;
    double spinnerAngle_ = 0;
};

}  // namespace tessaloom
