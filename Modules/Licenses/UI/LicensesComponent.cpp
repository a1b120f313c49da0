#include "Modules/Licenses/UI/LicensesComponent.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "AccessibilityIds/Information.h"
#include "Code/Common/UI/AccessibilityIdentifier.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/Licenses/LicenseNotices.h"

namespace tessaloom {

namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Every notice under a heading of its own (what it covers, in the headline face), its text at body
// size, a blank line before the next heading. Inserted as text with formats, never as markup.
void writeNotices(QTextDocument& document) {
    QTextCursor cursor(&document);
    QTextCharFormat headingFormat;
    headingFormat.setFont(Font::headline());
    headingFormat.setForeground(qColor("white"));
    QTextCharFormat bodyFormat;
    bodyFormat.setFont(Font::body());
    bodyFormat.setForeground(qColor("grey90"));
    bool first = true;
    for (const auto& notice : LicenseNotices::shownOrder(LicenseNotices::all())) {
        if (!first) cursor.insertText(QStringLiteral("\n\n"), bodyFormat);
        first = false;
        cursor.insertText(fromUtf8(LicenseNotices::heading(notice)), headingFormat);
        cursor.insertText(QStringLiteral("\n"), bodyFormat);
        cursor.insertText(fromUtf8(LicenseNotices::body(notice)), bodyFormat);
    }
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
    text_->setFont(Font::body());
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, qColor("grey90"));
    text_->setPalette(palette);
    text_->viewport()->setAutoFillBackground(false);
    // Leading and trailing room and the room above the first and below the last notice; the
    // document's margin scrolls with the text.
    text_->document()->setDocumentMargin(margin);
    writeNotices(*text_->document());
}

}  // namespace tessaloom
