/*
 * Lays out a bold heading with one wrapped, muted line beneath it, both centred.
 */
#include "Modules/Root/UI/StandInScreen.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace tessaloom {

StandInScreen::StandInScreen(const QString& title, const QString& detail, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    // This stretch and the equal one added last share the spare height, which keeps the two labels
    // in the vertical middle.
    layout->addStretch(1);
    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("standInTitle"));
    QFont font = heading->font();
    // Scaled from the label's own font: 10 points become 18.
    font.setPointSizeF(font.pointSizeF() * 1.8);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* line = new QLabel(detail);
    line->setObjectName(QStringLiteral("standInDetail"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    line->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(line);
    layout->addStretch(1);
}

}  // namespace tessaloom
