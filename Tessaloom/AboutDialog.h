#pragma once

#include <QDialog>
#include <QString>

namespace tessaloom {

// The application-information window: the icon, the name, the version and build, and the licences
// of what the application bundles (the kit's fonts under the SIL Open Font License, Qt under the
// GNU LGPL), in the kit's type and colours.
class AboutDialog final : public QDialog {
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // "Version 1.2.3 (45)".
    static QString versionLine();
    // One line per bundled component and its licence.
    static QString licencesText();
};

}  // namespace tessaloom
