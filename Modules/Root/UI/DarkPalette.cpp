#include "Modules/Root/UI/DarkPalette.h"

#include <QApplication>
#include <QColor>
#include <QStyleFactory>

#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {
namespace {

QColor qt(const captions::Color& color) { return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha)); }

}  // namespace

QPalette darkPalette() {
    const QColor background = qt(NamedColors::tlBackground());
    const QColor surface = qt(NamedColors::grey5());
    const QColor raised = qt(NamedColors::quaternary());
    const QColor text = qt(NamedColors::white());
    const QColor secondaryText = qt(NamedColors::grey70());
    const QColor disabledText = qt(NamedColors::grey50());
    const QColor accent = qt(NamedColors::tlPrimary());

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
    palette.setColor(QPalette::BrightText, qt(NamedColors::warning()));
    palette.setColor(QPalette::Light, qt(NamedColors::tetriary()));
    palette.setColor(QPalette::Midlight, qt(NamedColors::grey20()));
    palette.setColor(QPalette::Mid, qt(NamedColors::grey20()));
    palette.setColor(QPalette::Dark, surface);
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, qt(NamedColors::tlSecondary()));
    palette.setColor(QPalette::LinkVisited, accent);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight, qt(NamedColors::grey20()));
    return palette;
}

QPalette dialogPalette() {
    QPalette palette = darkPalette();
    palette.setColor(QPalette::Window, qt(NamedColors::quaternary()));
    palette.setColor(QPalette::Button, qt(NamedColors::grey20()));  // white button text must read on it
    return palette;
}

void applyDarkAppearance() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
    QApplication::setPalette(dialogPalette(), "QDialog");
}

}  // namespace tessaloom
