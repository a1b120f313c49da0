// cmark-gfm is loaded by the first Markdown rendering, not at start-up. Each suite runs in a process
// of its own, so this one sees a process that has rendered none yet.
#include <gtest/gtest.h>

#include <string>

#include "Code/Common/UI/MarkdownView.h"
#include "tests/support/MappedLibraries.h"

namespace tessaloom {
namespace {

TEST(MarkdownOnDemand, CmarkIsMappedFromTheFirstRenderingOnAndThenRenders) {
    EXPECT_FALSE(testsupport::isMapped("/libcmark-gfm.so"));
    EXPECT_FALSE(testsupport::isMapped("/libcmark-gfm-extensions.so"));
    const QString html = MarkdownView::markdownToHtml("| a |\n|---|\n| **b** ~~c~~ |");
    EXPECT_TRUE(html.contains(QStringLiteral("<table>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<strong>b</strong> <s>c</s>"))) << html.toStdString();
    EXPECT_TRUE(testsupport::isMapped("/libcmark-gfm.so"));
    EXPECT_TRUE(testsupport::isMapped("/libcmark-gfm-extensions.so"));
}

}  // namespace
}  // namespace tessaloom
