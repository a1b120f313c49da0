/*
 * Shows bound text as HTML with its web addresses as links. The constructor styles the view, then
 * loads the output of linkified() once; a clicked link comes back through anchorClicked and goes
 * to MarkdownView::openLink.
 */
#include "Code/Common/UI/TextView.h"

#include <QRegularExpression>

#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/MarkdownView.h"

namespace tessaloom {

TextView::TextView(unaflow::Binding<std::string> text, QWidget* parent) : QTextBrowser(parent), text_(std::move(text)) {
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setFont(Font::of(FontSpec{FontFace::sourceSansProRegular, 16}));
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, qColor("grey70"));
    palette.setColor(QPalette::Link, qColor("tlSecondary"));
    setPalette(palette);
    // Affects only HTML set afterwards, so it must come before setHtml().
    document()->setDefaultStyleSheet(QStringLiteral("a { color: %1; }").arg(qColor("tlSecondary").name()));
    setHtml(linkified(QString::fromStdString(text_.get())));
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { MarkdownView::openLink(url.toString().toStdString()); });
}

// Escapes the stretches between matches and the matches themselves separately, so markup in the
// text shows as plain characters. The pattern's last character class excludes closing punctuation:
// a full stop right after an address stays outside the link.
QString TextView::linkified(const QString& text) {
    static const QRegularExpression address(QStringLiteral(R"((https?://|www\.)[^\s<>"]+[^\s<>".,;:!?)\]])"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString html;
    qsizetype at = 0;
    auto matches = address.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        html += text.mid(at, match.capturedStart() - at).toHtmlEscaped();
        const QString shown = match.captured();
        const QString target = shown.startsWith(QStringLiteral("www."), Qt::CaseInsensitive) ? QStringLiteral("https://") + shown : shown;
        html += QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), shown.toHtmlEscaped());
        at = match.capturedEnd();
    }
    html += text.mid(at).toHtmlEscaped();
    // Safe for the tags built above: a match holds no whitespace, so no break lands inside an
    // href.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

}  // namespace tessaloom
