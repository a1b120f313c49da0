#include "Modules/EditTitles/UI/QtFontMetricsProvider.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QString>

namespace tessaloom {

FontMetrics QtFontMetricsProvider::metrics(const std::string& family, double size) const {
    const QString name = QString::fromStdString(family);
    // QFont would quietly substitute a look-alike for a missing family; the titles want the system
    // font then, as the export and the preview do.
    QFont font = QFontDatabase::families().contains(name) ? QFont(name)
                                                          : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || !(size > 0)) return {};
    raw.setPixelSize(size);
    // Qt reports the descent as a positive distance below the baseline; the title maths wants it
    // negative, as the ascender's mirror.
    return {raw.ascent(), -raw.descent()};
}

}  // namespace tessaloom
