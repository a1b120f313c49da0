// cmark-gfm is loaded by the first Markdown rendering, not at start-up. Each suite runs in a process
// of its own, so this one sees a process that has rendered none yet.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Code/Common/UI/MarkdownView.h"

namespace tessaloom {
namespace {

bool markdownLibraryIsMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos) return true;
    }
    return false;
}

TEST(MarkdownOnDemand, CmarkIsMappedFromTheFirstRenderingOnAndThenRenders) {
    EXPECT_FALSE(markdownLibraryIsMapped("/libcmark-gfm.so"));
    EXPECT_FALSE(markdownLibraryIsMapped("/libcmark-gfm-extensions.so"));
    const QString html = MarkdownView::markdownToHtml("| a |\n|---|\n| **b** ~~c~~ |");
    EXPECT_TRUE(html.contains(QStringLiteral("<table>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<strong>b</strong> <s>c</s>"))) << html.toStdString();
    EXPECT_TRUE(markdownLibraryIsMapped("/libcmark-gfm.so"));
    EXPECT_TRUE(markdownLibraryIsMapped("/libcmark-gfm-extensions.so"));
}

}  // namespace
}  // namespace tessaloom
