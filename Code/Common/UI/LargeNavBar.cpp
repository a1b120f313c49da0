/*
 * Places one white title label at the start of a row, with a stretch after it taking the spare
 * width.
 */
#include "Code/Common/UI/LargeNavBar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Code/Common/UI/Font.h"

namespace tessaloom {

LargeNavBar::LargeNavBar(const std::string& title, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 30, 0, 0);
    auto* label = new QLabel(QString::fromStdString(title), this);
    label->setObjectName(QStringLiteral("largeNavBarTitle"));
    // Left on automatic detection, QLabel would render a title that looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Font::largeTitle());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    row->addWidget(label);
    row->addStretch(1);
}

}  // namespace tessaloom
