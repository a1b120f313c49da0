#include "Modules/Licenses/UI/LicensesComponent.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include "AccessibilityIds/Information.h"
#include "Code/Common/UI/AccessibilityIdentifier.h"
#include "Code/Common/UI/CustomFont.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/Licenses/LicenseNotices.h"

namespace tessaloom {

namespace {

QString joinedNotices() {
    QString all;
    for (const auto& notice : LicenseNotices::all()) {
        if (!all.isEmpty()) all += QStringLiteral("\n");
        all += QString::fromUtf8(notice.data(), static_cast<qsizetype>(notice.size()));
    }
    return all;
}

}  // namespace

LicensesComponent::LicensesComponent() : text_(new QPlainTextEdit(this)) {
    setAccessibilityIdentifier(this, AccessibilityIds::Information::licenses);
    setAccessibilityIdentifier(text_, AccessibilityIds::Information::licensesText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, margin, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(text_);

    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::NoTextInteraction);
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    CustomFont{NSTextStyle::caption1}.apply(text_);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, qColor("grey90"));
    text_->setPalette(palette);
    text_->viewport()->setAutoFillBackground(false);
    // Leading and trailing room and the room above the first and below the last notice; the
    // document's margin scrolls with the text.
    text_->document()->setDocumentMargin(margin);
    text_->setPlainText(joinedNotices());
}

}  // namespace tessaloom
