#include "Code/Common/UI/MarkdownView.h"

#include <QFontInfo>

#include <memory>

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include "Code/Common/UI/Font.h"
#include "Platform/DesktopWorkspace.h"
#include "Platform/Workspace.h"

namespace tessaloom {

namespace {

void attachExtension(cmark_parser* parser, const char* name) {
    if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) cmark_parser_attach_syntax_extension(parser, extension);
}

// The text as written, every character shown as itself, in paragraphs at its blank lines.
QString markdownPlainTextHtml(const std::string& markdown) {
    QString html;
    for (const QString& paragraph : QString::fromStdString(markdown).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        html += QStringLiteral("<p>") + paragraph.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                QStringLiteral("</p>");
    }
    return html;
}

}  // namespace

QString MarkdownView::markdownToHtml(const std::string& markdown) {
    cmark_gfm_core_extensions_ensure_registered();
    // CMARK_OPT_DEFAULT is the safe mode: raw HTML and dangerous link schemes are left out.
    const int options = CMARK_OPT_DEFAULT;
    std::unique_ptr<cmark_parser, void (*)(cmark_parser*)> parser(cmark_parser_new(options), cmark_parser_free);
    // cmark-gfm is loaded on first use (MarkdownOnDemand.cpp); without it the text shows as written.
    if (!parser) return markdownPlainTextHtml(markdown);
    for (const char* name : {"table", "strikethrough", "autolink"}) attachExtension(parser.get(), name);
    cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
    std::unique_ptr<cmark_node, void (*)(cmark_node*)> document(cmark_parser_finish(parser.get()), cmark_node_free);
    char* rendered = document ? cmark_render_html(document.get(), options, cmark_parser_get_syntax_extensions(parser.get())) : nullptr;
    if (rendered == nullptr) return markdownPlainTextHtml(markdown);
    QString html = QString::fromUtf8(rendered);
    cmark_get_default_mem_allocator()->free(rendered);
    // Safe mode leaves a comment where raw HTML was; Qt's rich text then drops the space after it
    // ("<b>raw</b> html" would read "rawhtml"), so the comments go.
    html.remove(QStringLiteral("<!-- raw HTML omitted -->"));
    // Qt's rich text knows strikethrough as <s>, not <del>.
    html.replace(QStringLiteral("<del>"), QStringLiteral("<s>")).replace(QStringLiteral("</del>"), QStringLiteral("</s>"));
    return html;
}

bool MarkdownView::openLink(const std::string& url) {
    if (!platform::DesktopWorkspace::browserURL(url)) {
        qWarning("Refused to open a link that is not http or https");
        return false;
    }
    return platform::Workspace::current()->openBrowserURL(url);
}

MarkdownView::MarkdownView(const std::string& markdown, Style style, QWidget* parent) : QLabel(parent), style_(std::move(style)) {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFont(style_.font);
    setAlignment(style_.alignment | Qt::AlignTop);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, style_.foreground);
    palette.setColor(QPalette::Text, style_.foreground);
    setPalette(palette);
    if (style_.width > 0) setFixedWidth(style_.width);
    connect(this, &QLabel::linkActivated, this, [](const QString& link) { openLink(link.toStdString()); });
    setMarkdown(markdown);
}

void MarkdownView::setMarkdown(const std::string& markdown) {
    // Links keep the foreground colour, underlined, so they read as part of the text.
    const QString color = style_.foreground.name(QColor::HexRgb);
    // Inline code at the text's own size (Qt's rich text would draw it at the default size).
    const int size = style_.font.pixelSize() > 0 ? style_.font.pixelSize() : QFontInfo(style_.font).pixelSize();
    setText(QStringLiteral("<style>a { color: %1; text-decoration: underline; } p { margin: 0; } "
                           "code { font-size: %2px; }</style>")
                .arg(color)
                .arg(size) +
            markdownToHtml(markdown));
}

QFont hintMarkdownTextStyle(int size) { return Font::of(FontSpec{FontFace::sourceSansProRegular, size}); }

}  // namespace tessaloom
