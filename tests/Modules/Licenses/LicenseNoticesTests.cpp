/*
 * Compares the licence notices the application carries with the libraries its installed programs
 * load. The coverage test turns program files into library paths with ldd, library paths into
 * owning packages with dpkg-query, and then looks those packages up among the names on the
 * notices' first lines. The other tests check the notices' content and feed LicenseNotices small
 * inputs for its length-prefixed format, its display order and its split into heading and body.
 * Because the tracing runs shell tools, it needs a Debian-style system that has them.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Modules/Licenses/LicenseNotices.h"

namespace tessaloom {
namespace {

// What a shell command printed, line by line (standard error dropped).
std::vector<std::string> commandLines(const std::string& command) {
    std::vector<std::string> lines;
    // The deleter closes the pipe on every return. Its exit status is dropped, so a failing
    // command looks like one that printed little or nothing, and callers have to check the lines
    // they get.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>/dev/null").c_str(), "r"), ::pclose);
    if (!pipe) return lines;
    std::string current;
    std::array<char, 4096> buffer{};
    // A chunk of 4096 bytes can end in the middle of a line, so the output is collected whole
    // before it is split. A read of 0 ends the loop.
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        current.append(buffer.data(), read);
    }
    std::istringstream stream(current);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The packages of every library the installed programs load, the build's own libraries aside. A
// file is looked up as the loader names it and resolved, each on both sides of the /usr merge, in one
// dpkg query (a query per file takes minutes under the sanitizers).
std::set<std::string> packagesLoadedBy(const std::vector<std::string>& files) {
    std::set<std::string> paths;
    for (const auto& file : files) {
        // The file itself counts as well as what it loads. The prefix "/lib" has no closing slash,
        // so it also matches "/lib64", where the loader can live.
        if (file.starts_with("/usr/") || file.starts_with("/lib")) paths.insert(file);
        for (const auto& line : commandLines("ldd " + quoted(file))) {
            // For "libz.so.1 => /lib/libz.so.1 (0x7f00)" the offset of 3 lands on the slash. The
            // loader's own line has a path but no arrow, and the kernel's vdso line has no path
            // and is skipped.
            const auto arrow = line.find("=> /");
            std::string path;
            if (arrow != std::string::npos) {
                path = line.substr(arrow + 3);
            } else if (const auto slash = line.find('/'); slash != std::string::npos) {
                path = line.substr(slash);
            } else {
                continue;
            }
            path = path.substr(0, path.find(" ("));
            if (path.starts_with("/usr/") || path.starts_with("/lib")) paths.insert(path);  // else the build's own
        }
    }
    std::string arguments;
    for (const auto& path : paths) arguments += " " + quoted(path);
    // readlink prints its answers in argument order, so line n belongs to the nth path of the
    // sorted set. One missing line would shift all later ones, hence the size check.
    const auto resolved = commandLines("readlink -f" + arguments);
    EXPECT_EQ(resolved.size(), paths.size());
    std::map<std::string, std::vector<std::string>> candidates;
    std::string queried;
    std::size_t index = 0;
    for (const auto& path : paths) {
        std::vector<std::string> names{path, index < resolved.size() ? resolved[index] : path};
        ++index;
        // "/lib/a.so" adds "/usr/lib/a.so", and "/usr/lib/a.so" adds "/lib/a.so". The bound stays
        // at the two starting names because the loop appends to the vector it reads.
        for (std::size_t i = 0; i < 2; ++i) names.push_back(names[i].starts_with("/usr/") ? names[i].substr(4) : "/usr" + names[i]);
        for (const auto& name : names) queried += " " + quoted(name);
        candidates[path] = std::move(names);
    }
    std::map<std::string, std::string> owner;
    for (const auto& line : commandLines("dpkg-query -S" + queried)) {
        // A diversion line can also contain ": /" and would otherwise be recorded as if its
        // opening words were a package name.
        if (line.starts_with("diversion")) continue;
        const auto separator = line.find(": /");
        // "libc6:amd64: /usr/lib/libc.so.6" gives the owner "libc6", without its architecture. If
        // several packages share a path, the first one listed is taken.
        const auto name = line.find_first_of(":,");
        if (separator != std::string::npos) owner[line.substr(separator + 2)] = line.substr(0, name);
    }
    std::set<std::string> packages;
    for (const auto& [path, names] : candidates) {
        std::string package;
        for (const auto& name : names) {
            if (const auto found = owner.find(name); found != owner.end()) {
                package = found->second;
                break;
            }
        }
        EXPECT_FALSE(package.empty()) << path << " belongs to no package";
        if (!package.empty()) packages.insert(package);
    }
    return packages;
}

// The packages an entry's first line names ("a, b (Debian packages)").
std::set<std::string> packagesNamedBy(const std::string& entry) {
    std::set<std::string> names;
    const std::string first = entry.substr(0, entry.find('\n'));
    // The search text stops before the plural "s" and the bracket, so it fits both "(Debian
    // package)" and "(Debian packages)". Other headings, such as those of compiled-in code, name
    // no package.
    const auto end = first.rfind(" (Debian package");
    if (end == std::string::npos) return names;
    std::istringstream list(first.substr(0, end));
    for (std::string name; std::getline(list, name, ',');) names.insert(name.substr(name.find_first_not_of(' ')));
    return names;
}

std::vector<std::string> installedFiles() {
    std::vector<std::string> files;
    std::istringstream list(LICENSES_INSTALLED_FILES);
    for (std::string file; std::getline(list, file, ':');) files.push_back(file);
    return files;
}

TEST(LicenseNotices, EveryEntryIsPresentNonEmptyAndDistinct) {
    const auto& notices = LicenseNotices::all();
    ASSERT_GT(notices.size(), 10u) << "the application loads Qt, ICU, OpenSSL and more";
    std::set<std::string> seen;
    for (const auto& notice : notices) {
        const std::string heading = notice.substr(0, notice.find('\n'));
        EXPECT_FALSE(heading.empty());
        EXPECT_GT(notice.size(), heading.size() + 100) << heading << ": no notice under its heading";
        EXPECT_TRUE(seen.insert(notice).second) << heading << " appears twice";
    }
}

TEST(LicenseNotices, EveryLibraryTheInstalledProgramsLoadHasAnEntry) {
    std::set<std::string> covered;
    for (const auto& notice : LicenseNotices::all()) covered.merge(packagesNamedBy(notice));

    // Opened by name at run time, so no program's link names them: libcurl (which brings OpenSSL),
    // libsecret and cmark-gfm.
    std::vector<std::string> files = installedFiles();
    for (const char* soname : {"libcurl.so.4", "libsecret-1.so.0", "libcmark-gfm-extensions.so.0.29.0.gfm.6"}) {
        // ldconfig often sits outside a normal user's PATH. awk compares the whole soname and
        // stops at the first match, whose last field is the library's path.
        const auto found = commandLines(std::string("PATH=\"$PATH:/usr/sbin:/sbin\" ldconfig -p | awk '$1 == \"") + soname + "\" { print $NF; exit }'");
        ASSERT_FALSE(found.empty()) << soname;
        // Joining the list of files means the library's own dependencies are traced too, which is
        // how libssl3 is reached through libcurl.
        files.push_back(found.front());
    }
    const auto loaded = packagesLoadedBy(files);
    // If the tracing broke and returned nothing, the loop over the loaded packages below would
    // pass without checking anything. These known packages rule that out.
    for (const char* expected : {"libqt6core6", "libcurl4", "libssl3", "libsecret-1-0", "libcmark-gfm0.29.0.gfm.6", "libc6"}) {
        EXPECT_TRUE(loaded.contains(expected)) << expected << " is not traced: the check itself is broken";
    }
    for (const auto& package : loaded) EXPECT_TRUE(covered.contains(package)) << package << " has no notice";
    for (const char* headerOnly : {"nlohmann-json3-dev", "libtsl-ordered-map-dev"}) {
        EXPECT_TRUE(covered.contains(headerOnly)) << headerOnly << " is compiled in and has no notice";
    }
}

TEST(LicenseNotices, TheEmbeddedFontsComeWithTheirLicence) {
    if (!LICENSES_FONTS_EMBEDDED) GTEST_SKIP() << "this build embeds no fonts";
    int fontNotices = 0;
    for (const auto& notice : LicenseNotices::all()) {
        if (notice.find("SIL Open Font License") != std::string::npos && notice.find("Poppins") != std::string::npos) ++fontNotices;
    }
    EXPECT_EQ(fontNotices, 1);
}

TEST(LicenseNotices, ParsingKeepsEveryByteAndStopsAtADamagedEntry) {
    // The text is 14 bytes long and contains "2\nx\n", which looks like an entry of its own. Only
    // the stated length may decide where a notice ends.
    const std::string withDigits = "12 lines\n\n2\nx\n";  // a notice may start with digits and a line break
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> expected;
    };
    // In the first case 3 takes "abc" and 5 takes "d\n\nef", with no separator between the
    // entries. In the third, 9 bytes are promised and 5 remain, so that entry is dropped while
    // "abc" is kept.
    const std::vector<Case> cases{
        {"two entries", "3\nabc5\nd\n\nef", {"abc", "d\n\nef"}},
        {"digits inside", std::to_string(withDigits.size()) + "\n" + withDigits, {withDigits}},
        {"cut short", "3\nabc9\nshort", {"abc"}},
        {"no length", "\nabc", {}},
        {"not a number", "3x\nabc", {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LicenseNotices::parse(c.data), c.expected) << c.name;
}

TEST(LicenseNotices, TheScreenShowsWhatIsCompiledInFontsFirstThenThePackagesUnderTheirHeadings) {
    const std::vector<std::string> given{
        "libcurl4 (Debian package)\n\ncurl text\n",
        "whisper.cpp and ggml (compiled in)\n\nMIT text\n",
        "libqt6core6, libqt6gui6 (Debian packages)\n\nQt text\n",
        "Source Sans Pro and Poppins (fonts embedded in the application)\n\nOFL text\n",
    };
    const auto shown = LicenseNotices::shownOrder(given);
    std::vector<std::string> headings;
    for (const auto& notice : shown) headings.emplace_back(LicenseNotices::heading(notice));
    EXPECT_EQ(headings, (std::vector<std::string>{"Source Sans Pro and Poppins (fonts embedded in the application)",
                                                  "whisper.cpp and ggml (compiled in)", "libcurl4 (Debian package)",
                                                  "libqt6core6, libqt6gui6 (Debian packages)"}));
    // The blank line after the heading and the final line break are not part of the body, but
    // blank lines inside it are.
    EXPECT_EQ(LicenseNotices::body(shown.front()), "OFL text");
    EXPECT_EQ(LicenseNotices::body("heading only"), "");
    EXPECT_EQ(LicenseNotices::body("title\nline one\n\nline two\n"), "line one\n\nline two");
}

}  // namespace
}  // namespace tessaloom
