/*
 * Checks Markdown rendering at three levels: the HTML string from the converter, the links that
 * may leave the program, and the finished label with its font, width and spacing. Mostly it looks
 * for fragments in the HTML, so unrelated markup may change freely. The link test swaps the
 * process-wide workspace and has to put it back.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QDir>
#include <QFontInfo>
#include <QTextCursor>
#include <QTextDocument>

#include "Code/Common/UI/MarkdownView.h"
#include "Platform/DesktopWorkspace.h"
#include "Platform/RecordingUrlOpener.h"
#include "Platform/Workspace.h"

namespace tessaloom {
namespace {

TEST(MarkdownViewTest, RendersMarkdownAndDropsRawHtml) {
    // Covers raw HTML both as a block of its own and inside a paragraph. The tags must go, while
    // the Markdown around them still renders.
    const QString html = MarkdownView::markdownToHtml("Some **bold** and ~~gone~~.\n\n<script>alert(1)</script>\n\n<b>raw</b> text");
    EXPECT_TRUE(html.contains(QStringLiteral("<strong>bold</strong>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<s>gone</s>"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<script>"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<b>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("text")));
    // One explicit link with a script scheme and one bare address: the first must lose its target,
    // the second must become a link without any Markdown syntax.
    const QString link = MarkdownView::markdownToHtml("[x](javascript:alert(1)) and https://example.com");
    EXPECT_FALSE(link.contains(QStringLiteral("javascript:"))) << link.toStdString();
    EXPECT_TRUE(link.contains(QStringLiteral("href=\"https://example.com\""))) << link.toStdString();
}

TEST(MarkdownViewTest, OnlyHttpAndHttpsLinksOpen) {
    auto opener = std::make_shared<platform::RecordingUrlOpener>();
    platform::Workspace::install(std::make_shared<platform::DesktopWorkspace>(opener));
    EXPECT_TRUE(MarkdownView::openLink("https://example.com/help"));
    EXPECT_TRUE(MarkdownView::openLink("http://example.com"));
    EXPECT_FALSE(MarkdownView::openLink("file:///etc/passwd"));
    EXPECT_FALSE(MarkdownView::openLink("javascript:alert(1)"));
    EXPECT_FALSE(MarkdownView::openLink("relative/page"));
    // Comparing the whole list shows that the refused links never reached the opener, besides
    // openLink returning false for them.
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://example.com/help", "http://example.com"}));
    // The workspace is shared by the process, so the recording one is removed before other tests
    // run.
    platform::Workspace::install(nullptr);
}

TEST(MarkdownViewTest, TakesTheBaseStyleAndWidth) {
    MarkdownView view("A *hint*", {hintMarkdownTextStyle(16), Qt::white, Qt::AlignHCenter, 240});
    EXPECT_EQ(view.font().pixelSize(), 16);
    EXPECT_EQ(view.width(), 240);
    EXPECT_EQ(view.textFormat(), Qt::RichText);
    EXPECT_TRUE(view.text().contains(QStringLiteral("<em>hint</em>")));
    EXPECT_EQ(hintMarkdownTextStyle(12).pixelSize(), 12);
}

TEST(MarkdownViewTest, KeepsSpacesAndSizesAsWritten) {
    MarkdownView view("<b>raw</b> html and `inline code` here\n\n- first item that is long enough to wrap over the line\n- second",
                      {hintMarkdownTextStyle(16), Qt::white, Qt::AlignLeft, 260});
    // Lays the label's HTML out again in a document with the same default font, which gives access
    // to the visible text and to the format of single characters.
    QTextDocument document;
    document.setDefaultFont(view.font());
    document.setHtml(view.text());
    EXPECT_TRUE(document.toPlainText().startsWith(QStringLiteral("raw html and inline code here"))) << document.toPlainText().toStdString();
    // Inline code is drawn at the text's size, not Qt's default.
    const int codeAt = int(document.toPlainText().indexOf(QStringLiteral("inline code")));
    QTextCursor cursor(&document);
    // charFormat describes the character before the cursor, hence the + 1. The code starts at
    // index 13, so position 14 reads its first letter; position 13 would read the space ahead of
    // it.
    cursor.setPosition(codeAt + 1);
    EXPECT_EQ(QFontInfo(cursor.charFormat().font()).pixelSize(), 16);
    view.setAutoFillBackground(true);
    view.adjustSize();
    // Creates the folder itself, since this test may run without the gallery tests. The picture is
    // only for viewing, and a failed save does not fail the test.
    QDir().mkpath(QStringLiteral(TESSALOOM_BINARY_DIR "/gallery"));
    view.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/gallery/markdown.png"));
}

}  // namespace
}  // namespace tessaloom
