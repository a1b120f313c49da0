#include "Code/Common/UI/TessaloomAlertView.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/KitGlyphs.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {

namespace {

constexpr int closeGlyph = 12;
constexpr int closePadding = 12;

QLabel* whiteLabel(const std::string& text, const QFont& font, const char* objectName, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setObjectName(QLatin1String(objectName));
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qColor("white"));
    label->setPalette(palette);
    return label;
}

}  // namespace

TessaloomAlertView::TessaloomAlertView(unaflow::Binding<bool> isPresented, std::string title, std::optional<std::string> message,
                                       TessaloomAlertType type, QWidget* parent)
    : QFrame(parent), isPresented_(std::move(isPresented)), title_(std::move(title)), type_(std::move(type)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* titleLabel = whiteLabel(title_, Font::title3(), "alertTitle", this);
    titleLabel->setAlignment(Qt::AlignHCenter);
    // Clear of the cross on both sides, so the title stays centred and a long one never runs under it.
    auto* titleRow = new QHBoxLayout();
    const int crossRoom = closeGlyph + closePadding * 2 - 20;
    titleRow->setContentsMargins(crossRoom, 0, crossRoom, 0);
    titleRow->addWidget(titleLabel);
    column->addLayout(titleRow);

    auto* body = new QVBoxLayout();
    body->setSpacing(16);
    column->addLayout(body);
    // An empty message is still a message: only none leaves it out.
    if (message) {
        auto* messageLabel = whiteLabel(*message, Font::body(), "alertMessage", this);
        // The whole width, text centred: a wrapping label placed by its own size hint wraps early
        // and its last line falls below the card.
        messageLabel->setAlignment(Qt::AlignHCenter);
        body->addWidget(messageLabel);
    }
    // An empty row is left out altogether: a layout that is never added has no owner.
    const auto* actionable = std::get_if<TessaloomAlertType::Actionable>(&type_.kind);
    if (actionable && !actionable->actions.empty()) {
        auto* row = new QHBoxLayout();
        row->setSpacing(actionSpacing);
        int index = 0;
        for (const auto& action : actionable->actions) {
            auto* button = new StyledButton(AlertButtonStyle{action.color()}, QString::fromStdString(action.title), this);
            button->setObjectName(QStringLiteral("alertAction%1").arg(index++));
            button->setAction([this, action] { run(action); });
            row->addWidget(button, 1);
            actions_.push_back(button);
            // The choice drawn in the warning colour is the destructive one: never the default.
            if (!default_ && action.color() != NamedColors::warning()) default_ = button;
        }
        body->addLayout(row);
    }
    // The keyboard lands on the safe choice whenever the card takes the focus.
    if (default_) setFocusProxy(default_);
    setFocusPolicy(Qt::StrongFocus);

    // The cross in the top trailing corner, outside the layout, with its padding as part of its
    // clickable area.
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("alertCloseButton"));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setIcon(QIcon(kitGlyph("iconCross", QSize(closeGlyph, closeGlyph))));
    close->setIconSize(QSize(closeGlyph, closeGlyph));
    close->setFixedSize(closeGlyph + closePadding * 2, closeGlyph + closePadding * 2);
    close->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    // Esc does what the cross does, so Tab stays on the action buttons.
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, [this] { isPresented_.set(false); });
    closeButton_ = close;

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, int(0.7 * 255)));
    shadow->setBlurRadius(100);
    shadow->setOffset(4, 4);
    setGraphicsEffect(shadow);
}

void TessaloomAlertView::run(const TessaloomActionData& action) {
    if (action.isDestructive()) {
        isPresented_.set(false);
        return;
    }
    if (action.value) action.value();
}

void TessaloomAlertView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            isPresented_.set(false);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (default_) default_->click();
            return;
        default:
            break;
    }
    QFrame::keyPressEvent(event);
}

bool TessaloomAlertView::focusNextPrevChild(bool next) {
    // Tab goes round the card's own buttons: nothing under the card can take the keyboard.
    if (actions_.empty()) return true;
    const auto count = static_cast<int>(actions_.size());
    // The card's focus child, whether or not its window is the active one.
    const QWidget* current = focusWidget();
    int at = -1;
    for (int index = 0; index < count; ++index) {
        if (actions_[static_cast<std::size_t>(index)] == current) at = index;
    }
    const int to = at < 0 ? 0 : (at + (next ? 1 : count - 1)) % count;
    actions_[static_cast<std::size_t>(to)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TessaloomAlertView::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The glyph sits 12 pixels below the top and 12 from the trailing edge.
    closeButton_->move(width() - closeButton_->width(), 0);
    closeButton_->raise();
}

void TessaloomAlertView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(card, qColor("tlBackground"));
}

}  // namespace tessaloom
