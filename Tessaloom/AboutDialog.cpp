/*
 * Fills the dialog once, in its constructor, with a column of icon, name, version, licences and a
 * Close button; nothing updates it afterwards. The two static functions build the texts from the
 * bundle's information and the running Qt, and one local helper gives the text labels the same
 * alignment and wrapping. The widgets are children of the dialog and are deleted with it.
 */
#include "Tessaloom/AboutDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtGlobal>

#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Platform/BundleInfo.h"
#include "Tessaloom/MainWindow.h"

namespace tessaloom {

namespace {

// The colour is set on a copy of the label's palette, which is then put back, because palette()
// gives no way to change it in place.
QLabel* aboutLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QString AboutDialog::versionLine() {
    const auto& bundle = platform::BundleInfo::main();
    // Passing both strings to one arg() call fills the two markers in a single pass, so a "%2"
    // inside the first value would stay as text.
    return QStringLiteral("Version %1 (%2)")
        .arg(QString::fromStdString(bundle.shortVersion()), QString::fromStdString(bundle.buildVersion()));
}

QString AboutDialog::licencesText() {
    return QStringLiteral(
               "Source Sans Pro and Poppins fonts: SIL Open Font License 1.1\n"
               "Qt %1: GNU Lesser General Public License v3")
        .arg(QString::fromLatin1(qVersion()));
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About Tessaloom"));
    setMinimumWidth(440);  // each licence on one line

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(8);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    // The size is in logical pixels: at a ratio of 2 the SVG is drawn at 192 x 192, so it stays
    // sharp.
    icon->setPixmap(MainWindow::scalableApplicationIcon().pixmap(QSize(96, 96), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignHCenter);
    layout->addWidget(icon);
    layout->addSpacing(4);

    auto* name = aboutLabel(QStringLiteral("Tessaloom"), Font::title2(), qColor(NamedColors::white()), this);
    name->setObjectName(QStringLiteral("aboutName"));
    layout->addWidget(name);
    auto* version = aboutLabel(versionLine(), Font::body(), qColor(NamedColors::grey70()), this);
    version->setObjectName(QStringLiteral("aboutVersion"));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(version);
    layout->addSpacing(12);
    auto* licences = aboutLabel(licencesText(), Font::callout2(), qColor(NamedColors::grey70()), this);
    licences->setObjectName(QStringLiteral("aboutLicences"));
    layout->addWidget(licences);
    layout->addSpacing(16);

    auto* close = new StyledButton(MainButtonStyle{}, QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("aboutClose"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Stretches of 1, 2 and 1 give the button about half the row, centred.
    row->addWidget(close, 2);
    row->addStretch(1);
    layout->addLayout(row);
}

}  // namespace tessaloom
