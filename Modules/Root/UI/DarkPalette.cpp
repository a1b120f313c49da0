#include "Modules/Root/UI/DarkPalette.h"

#include <QApplication>
#include <QColor>
#include <QStyleFactory>

#include "Code/Common/UIKit/NamedColors.h"
#include "Code/Common/UI/KitColor.h"

namespace tessaloom {
QPalette darkPalette() {
    const QColor background = qColor(NamedColors::tlBackground());
    const QColor surface = qColor(NamedColors::grey5());
    const QColor raised = qColor(NamedColors::quaternary());
    const QColor text = qColor(NamedColors::white());
    const QColor secondaryText = qColor(NamedColors::grey70());
    const QColor disabledText = qColor(NamedColors::grey50());
    const QColor accent = qColor(NamedColors::tlPrimary());

    QPalette palette;
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, surface);
    palette.setColor(QPalette::AlternateBase, raised);
    palette.setColor(QPalette::ToolTipBase, raised);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, secondaryText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, raised);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, qColor(NamedColors::warning()));
    palette.setColor(QPalette::Light, qColor(NamedColors::tetriary()));
    palette.setColor(QPalette::Midlight, qColor(NamedColors::grey20()));
    palette.setColor(QPalette::Mid, qColor(NamedColors::grey20()));
    palette.setColor(QPalette::Dark, surface);
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, qColor(NamedColors::tlSecondary()));
    palette.setColor(QPalette::LinkVisited, accent);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight, qColor(NamedColors::grey20()));
    return palette;
}

QPalette dialogPalette() {
    QPalette palette = darkPalette();
    palette.setColor(QPalette::Window, qColor(NamedColors::quaternary()));
    palette.setColor(QPalette::Button, qColor(NamedColors::grey20()));  // white button text must read on it
    return palette;
}

void applyDarkAppearance() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
    QApplication::setPalette(dialogPalette(), "QDialog");
}

}  // namespace tessaloom
