#pragma once

#include <string>

#include <QColor>
#include <QFont>
#include <QLabel>

namespace tessaloom {

// Markdown drawn in a rich-text label: the hint sheets and the captions screens share it. The text
// goes through cmark-gfm (tables, strikethrough and autolinks on) to HTML; raw HTML in the source is
// dropped, never rendered. The base font and the foreground colour apply to all of the text, and a
// width, when given, fixes the label's width so the text wraps at it.
//
// Links open in the browser only when they are http or https; any other address (file:, javascript:,
// a relative path) is refused and logged.
class MarkdownView : public QLabel {
public:
    struct Style {
        QFont font;
        QColor foreground = Qt::white;
        Qt::Alignment alignment = Qt::AlignLeft;
        int width = 0;  // 0: as wide as the layout makes it
    };

    MarkdownView(const std::string& markdown, Style style, QWidget* parent = nullptr);

    void setMarkdown(const std::string& markdown);

    // The HTML of a Markdown text, raw HTML left out.
    static QString markdownToHtml(const std::string& markdown);
    // Opens `url` in the browser when it is http or https; returns whether it was handed over.
    static bool openLink(const std::string& url);

private:
    Style style_;
};

// The base text style of hints' Markdown: Source Sans Pro Regular at an absolute pixel size.
QFont hintMarkdownTextStyle(int size);

}  // namespace tessaloom
