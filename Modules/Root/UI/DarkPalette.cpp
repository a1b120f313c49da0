#include "Modules/Root/UI/DarkPalette.h"

#include <QApplication>
#include <QColor>

#include "Code/Common/UIKit/ButtonStyles.h"
#include "Code/Common/UIKit/Contrast.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/KitStyle.h"

namespace tessaloom {
QPalette darkPalette() {
    const QColor background = qColor(NamedColors::tlBackground());
    const QColor surface = qColor(NamedColors::grey5());
    const QColor control = qColor(NamedColors::grey20());
    const QColor text = qColor(NamedColors::white());
    const QColor secondaryText = qColor(NamedColors::grey70());
    const QColor disabledText = qColor(NamedColors::grey50());
    const QColor accent = qColor(NamedColors::tlPrimary());

    QPalette palette;
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, surface);
    palette.setColor(QPalette::AlternateBase, background);
    palette.setColor(QPalette::ToolTipBase, surface);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, secondaryText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, control);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, qColor(NamedColors::warning()));
    // Fusion draws bevels with Light and etches disabled menu text with it (a second copy one pixel
    // off): a light accent there doubles every disabled item. A shade of the control colour keeps the
    // bevels and hides the etch.
    palette.setColor(QPalette::Light, control.lighter(115));
    palette.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
    palette.setColor(QPalette::Midlight, control);
    palette.setColor(QPalette::Mid, control);
    palette.setColor(QPalette::Dark, surface);
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, qColor(NamedColors::tlSecondary()));
    palette.setColor(QPalette::LinkVisited, accent);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight, control);
    return palette;
}

QPalette dialogPalette() {
    QPalette palette = darkPalette();
    palette.setColor(QPalette::Window, qColor(NamedColors::grey5()));
    return palette;
}

namespace {

QString sheetColor(const captions::Color& color) {
    const QColor q = qColor(color);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(q.red()).arg(q.green()).arg(q.blue()).arg(q.alphaF());
}

// One kit button style as style-sheet rules for the message boxes' buttons of one kind.
QString buttonRules(const QString& selector, const ButtonStyle& style) {
    const auto rules = [&](const QString& state, const ButtonInteraction& interaction) {
        const ButtonLook look = buttonLook(style, interaction);
        captions::Color fill = look.base.value_or(captions::Color{0, 0, 0, 0});
        if (look.base && look.tint) fill = composite(*look.tint, *look.base);
        QString rule = selector + state + QStringLiteral(" { color: %1; background: %2; border: 1px solid %3; }\n")
                                              .arg(sheetColor(look.content), sheetColor(fill),
                                                   sheetColor(look.outline.value_or(fill)));
        return rule;
    };
    return rules(QString(), {}) + rules(QStringLiteral(":hover"), {false, true}) +
           rules(QStringLiteral(":pressed"), {true, true});
}

}  // namespace

QString messageBoxStyleSheet() {
    const QFont font = Font::subheadline();
    QString sheet = QStringLiteral(
                        "QPushButton { border-radius: 12px; padding: 8px 20px; min-width: 96px; font-family: \"%1\"; "
                        "font-size: %2px; font-weight: %3; outline: none; }\n")
                        .arg(font.family())
                        .arg(font.pixelSize())
                        .arg(font.weight());
    // The title reads as a heading above the message.
    sheet += QStringLiteral("QLabel#qt_msgbox_label { font-size: %1px; font-weight: %2; }\n")
                 .arg(Font::title3().pixelSize())
                 .arg(Font::title3().weight());
    sheet += buttonRules(QStringLiteral("QPushButton"), MainButtonStyle{});
    sheet += buttonRules(QStringLiteral("QPushButton[alertKind=\"destructive\"]"), WarningButtonStyle{});
    sheet += buttonRules(QStringLiteral("QPushButton[alertKind=\"cancel\"]"), SecondaryButtonStyle{});
    // The keyboard's place: a frame in the focus accent, inside the button's own corner, padded so
    // the label does not move; no second, dotted frame inside it ("outline: none" above), and the
    // default button looks like any other until it has the keyboard.
    sheet += QStringLiteral("QPushButton:focus { border: 2px solid %1; padding: 7px 19px; }\n")
                 .arg(sheetColor(NamedColors::tetriary()));
    return sheet;
}

void applyDarkAppearance() {
    // One type family everywhere: menus, message boxes and every stock widget draw in the kit's
    // body face (its DejaVu Sans stand-in when the kit's fonts were not found).
    // In points (16 px is 12 pt at the desktop's 96 dpi): stock widgets scale the application font
    // by its point size, which a pixel-sized font does not have.
    QFont font = Font::body();
    font.setPointSizeF(font.pixelSize() * 0.75);
    QApplication::setFont(font);
    QApplication::setStyle(new KitStyle);
    followKeyboardFocus();
    QApplication::setPalette(darkPalette());
    QApplication::setPalette(dialogPalette(), "QDialog");
    unaflow::setMessageBoxStyleSheet(messageBoxStyleSheet());
}

}  // namespace tessaloom
