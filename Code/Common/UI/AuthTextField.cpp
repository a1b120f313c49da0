/*
 * Builds the field's widgets once and afterwards only refreshes them from the current props. The
 * constructor and setProps() both end in apply(), the one path from props to widgets. Input
 * travels the other way: typed text goes into the props' binding and focus changes go to the
 * caller's callback, and the caller answers with new props. The field itself keeps just the
 * masking and the delayed focus, and both outlast a change of props.
 */
#include "Code/Common/UI/AuthTextField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "Code/Common/UI/CustomFont.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/KitGlyphs.h"
#include "Code/Common/UI/StyledButton.h"

namespace tessaloom {

namespace {

// The rounded box behind the line edit: grey20, with a 1-pixel border in the state's colour.
class FieldBox : public QWidget {
public:
    using QWidget::QWidget;
    // Assigned by apply(), which must call update() afterwards, as a plain member does not trigger
    // a repaint.
    QColor border;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half-pixel inset puts the 1-pixel pen exactly on the outermost pixels: a path at 0.5
        // is stroked from 0 to 1.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(shape, qColor("grey20"));
        painter.strokePath(shape, QPen(border, 1.0));
    }
};

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    // Labels draw with WindowText and line edits with Text, so setting both serves either.
    // Starting from the widget's own palette keeps the placeholder colour given in the
    // constructor.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

}  // namespace

AuthTextField::AuthTextField(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("authTextFieldTitle"));
    title_->setFont(Font::subheadline());
    title_->setTextFormat(Qt::PlainText);
    column->addWidget(title_);

    box_ = new FieldBox(this);
    box_->setObjectName(QStringLiteral("authTextFieldBox"));
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(14, 8, 14, 8);
    input_ = new QLineEdit(box_);
    input_->setObjectName(QStringLiteral("authTextFieldInput"));
    input_->setFrame(false);
    input_->setFont(Font::body());
    input_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The box's border turns to the focus accent instead.
    input_->setProperty("kitOwnFocusRing", true);
    input_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    QPalette inputPalette = input_->palette();
    inputPalette.setColor(QPalette::PlaceholderText, qColor("grey50"));
    input_->setPalette(inputPalette);
    // QLineEdit has no signal for gaining or losing focus, so eventFilter() watches its events.
    input_->installEventFilter(this);
    row->addWidget(input_, 1);
    eye_ = new StyledButton(PlainButtonStyle{}, QString(), box_);
    eye_->setObjectName(QStringLiteral("authTextFieldEye"));
    eye_->setAction([this] {
        // Only the masking changes, so refreshEye() is enough. New props do not reset it: a
        // password the user has revealed stays revealed.
        isHidden_ = !isHidden_;
        refreshEye();
    });
    row->addWidget(eye_);
    column->addWidget(box_);

    tip_ = new QLabel(this);
    tip_->setObjectName(QStringLiteral("authTextFieldTip"));
    tip_->setWordWrap(true);
    tip_->setTextFormat(Qt::PlainText);  // the backend's words about the field, shown as typed
    CustomFont{NSTextStyle::footnote}.apply(tip_);
    column->addWidget(tip_);

    // textEdited fires for the user's edits but not for setText(), so a refresh from the binding
    // is not written back. props_ is read at the time of the edit, so the binding from the latest
    // setProps() is used.
    connect(input_, &QLineEdit::textEdited, this, [this](const QString& text) { props_.text.set(text.toStdString()); });
    apply();
}

void AuthTextField::setProps(Props props) {
    props_ = std::move(props);
    apply();
}

bool AuthTextField::isPasswordLayout() const { return props_.contentType == TextContentType::password; }

QColor AuthTextField::borderColor() const {
    if (props_.error) return qColor("warning");
    if (props_.isFocused) return qColor("tetriary");
    // The same colour as the box's fill, which makes the border disappear.
    return qColor("grey20");
}

void AuthTextField::apply() {
    title_->setText(QString::fromStdString(props_.title));
    setTextColor(title_, props_.error ? qColor("warning") : qColor("grey90"));
    input_->setPlaceholderText(QString::fromStdString(props_.placeholder));
    const QString text = QString::fromStdString(props_.text.get());
    // setText() would move the cursor to the end and drop the undo history, so text that already
    // matches, as after a keystroke that came back through the props, is left alone.
    if (input_->text() != text) {
        const QSignalBlocker blocker(input_);
        input_->setText(text);
    }
    static_cast<FieldBox*>(box_)->border = borderColor();
    box_->update();
    // Presence decides, not content: an empty error still shows the tip's line.
    tip_->setVisible(props_.error.has_value());
    tip_->setText(QString::fromStdString(props_.error.value_or(std::string())));
    setTextColor(tip_, qColor("warning"));
    refreshEye();

    // The text colour follows the focus one turn late, as the border does not.
    if (animatedFocus_ != props_.isFocused) {
        // The focus is read when the timer fires, not when it is set, so several changes within
        // one turn settle on the last. On gaining focus the border turns tetriary at once, while
        // the text stays white until this runs.
        QTimer::singleShot(0, this, [self = QPointer<AuthTextField>(this)] {
            if (!self) return;
            self->animatedFocus_ = self->props_.isFocused;
            setTextColor(self->input_, self->animatedFocus_ ? qColor("tetriary") : QColor(Qt::white));
        });
    }
    setTextColor(input_, animatedFocus_ ? qColor("tetriary") : QColor(Qt::white));
}

void AuthTextField::refreshEye() {
    const bool password = isPasswordLayout();
    // Masking does not depend on the eye being shown: with eyeButtonHidden a password stays
    // masked, without a button to reveal it.
    input_->setEchoMode(password && isHidden_ ? QLineEdit::Password : QLineEdit::Normal);
    eye_->setVisible(password && !props_.eyeButtonHidden);
    const char* name = isHidden_ ? "iconEyeHidden" : "iconEyeDefault";
    // The captured name points to a string literal, so it stays valid for later paints.
    eye_->setImage([name](QSize size, std::optional<QColor> tint) { return kitGlyph(name, size, tint); }, QSize(16, 16),
                   StyledButton::ImageTint::fixed(qColor("grey70")));
}

bool AuthTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input_ && props_.onFocusChange) {
        if (event->type() == QEvent::FocusIn) props_.onFocusChange(true);
        if (event->type() == QEvent::FocusOut) props_.onFocusChange(false);
    }
    // The events are only observed; passing them on lets the line edit still handle its focus.
    return QWidget::eventFilter(watched, event);
}

}  // namespace tessaloom
