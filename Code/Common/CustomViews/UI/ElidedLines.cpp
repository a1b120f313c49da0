/*
 * Breaks a text into a limited number of lines, joined by newlines, by running Qt's text layout
 * and copying out the range of each line.
 */
#include "Code/Common/CustomViews/UI/ElidedLines.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace tessaloom {

QString elidedLines(const QString& text, const QFont& font, int width, int lines) {
    // Without room for a single line the result is an empty string.
    if (width <= 0 || lines <= 0) return {};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList shown;
    for (int index = 0; index < lines; ++index) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        const QString part = text.mid(line.textStart(), line.textLength());
        if (index == lines - 1 && line.textStart() + line.textLength() < text.size()) {
            shown << QFontMetrics(font).elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
        } else {
            shown << part.trimmed();
        }
    }
    layout.endLayout();
    return shown.join(QLatin1Char('\n'));
}

}  // namespace tessaloom
