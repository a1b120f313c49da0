#include "Modules/TextEffects/UI/QtFontCatalogue.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace tessaloom {

std::vector<std::optional<std::string>> QtFontCatalogue::styleNames(std::string_view family) const {
    const QString name = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
    // Qt matches family names loosely (any case, a foundry in brackets); only a family the machine
    // really has, spelled as the menu lists it, has styles here.
    if (name.isEmpty() || !QFontDatabase::families().contains(name)) return {};
    std::vector<std::optional<std::string>> names;
    for (const QString& style : QFontDatabase::styles(name)) names.emplace_back(style.toStdString());
    return names;
}

}  // namespace tessaloom
