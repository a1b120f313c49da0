/*
 * Runs the agent inside the test process on a real temporary installation, with the clock, the
 * service manager tool and chosen file failures replaced through its environment. Most cases are
 * rows of a table: a row's arrange function prepares the disk and the fakes, runAgentIn runs the
 * agent and splits its log, and the test compares status, log lines, tool calls and remaining
 * files. Rows name paths by placeholders, since the temporary folder is known only once the test
 * runs. The separate tests at the end cover what a row can't express, such as the order of
 * deletions and tool calls, exact bytes and the helper functions.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SweepwellAgent/AgentPlatform.h"
#include "SweepwellAgent/SweepwellAgent.h"
#include "SweepwellAgent/SystemFileOperations.h"
#include "tests/SweepwellAgent/FakeInstallation.h"
#include "tests/support/RecordingProcessRunner.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using sweepwell::AgentPlatform;
using testsupport::FakeInstallation;
using testsupport::present;
using testsupport::startedLine;
using testsupport::writeFile;

namespace {

using Manager = AgentPlatform::ServiceManager;

// The 750 milliseconds are there on purpose: the stamp must show second 02, so rounding up to 03
// would be noticed.
std::chrono::system_clock::time_point fixedTime() {
    using namespace std::chrono;
    return sys_days{year{2025} / January / 31} + hours{9} + minutes{15} + seconds{2} + milliseconds{750};
}
// Written out rather than formatted from fixedTime, so the agent's own formatting is what gets
// tested.
constexpr std::string_view fixedStamp = "[2025-01-31T09:15:02Z] ";

using testsupport::RecordingProcessRunner;

// The real file operations, except for the reads and removals a test makes fail.
class ScriptedFileOperations final : public sweepwell::FileOperations {
public:
    // An empty optional means that the read failed. It differs from an empty string, which is a
    // manifest without entries.
    std::optional<std::string> readFile(const fs::path& path) override {
        if (failReads) return std::nullopt;
        return real.readFile(path);
    }
    // A scripted failure returns before the disk is touched, so the item stays and a test can list
    // it as kept. Paths are compared as exact strings.
    std::error_code removeItem(const fs::path& path) override {
        if (const auto failure = failingRemovals.find(path.string()); failure != failingRemovals.end()) {
            return failure->second;
        }
        return real.removeItem(path);
    }
    // Uses the same table of failures as removeItem, so a test need not know which of the two the
    // agent calls for a path.
    std::error_code removeFile(const fs::path& path) override {
        if (const auto failure = failingRemovals.find(path.string()); failure != failingRemovals.end()) {
            return failure->second;
        }
        return real.removeFile(path);
    }

    // Applies to every read, whatever the path.
    bool failReads = false;
    // Keys are full paths with the placeholders already replaced, as failRemoving stores them.
    std::map<std::string, std::error_code> failingRemovals;

private:
    sweepwell::SystemFileOperations real;
};

// What one run leaves behind apart from files and tool calls, which the tests check on the
// installation and the runner.
struct Outcome {
    int status = -1;
    std::vector<std::string> lines;  // without the time stamps
};

// The runner and the file operations belong to the caller, which sets their answers before the run
// and reads the recorded calls afterwards. Every line must carry the fixed stamp, which is checked
// here and cut off, so the tests compare messages only.
Outcome runAgentIn(const FakeInstallation& installation, const std::vector<std::string>& arguments, Manager manager,
                   RecordingProcessRunner& runner, ScriptedFileOperations& files) {
    std::ostringstream output;
    // The user id 501 comes back in the launchd rows as gui/501. runningExecutable is the
    // installed copy whatever the arguments say, which lets rows pass a first argument that is not
    // the running file.
    sweepwell::AgentEnvironment environment{
        .home = installation.home,
        .userId = 501,
        .platform = installation.platform(manager),
        .runningExecutable = installation.agent,
        .processRunner = runner,
        .fileOperations = files,
        .now = fixedTime,
        .output = output,
    };
    Outcome outcome;
    outcome.status = sweepwell::runAgent(arguments, environment);
    std::string text = output.str();
    // Checked on its own, because the loop below would accept a last line without its line feed.
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the last line is not ended";
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // If no line feed is left, end is npos and the length is huge, but substr stops at the end
        // of the text.
        std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.substr(0, fixedStamp.size()), fixedStamp);
        // substr throws when it starts behind the end, so a line shorter than the stamp is cut at
        // its own length and becomes empty.
        outcome.lines.push_back(line.substr(std::min(fixedStamp.size(), line.size())));
        // Steps over the line feed, or ends the loop if there was none. For "a\nb\n" start goes
        // from 0 to 2 to 4, which is the size.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return outcome;
}

using Arrange = std::function<void(FakeInstallation&, ScriptedFileOperations&, RecordingProcessRunner&)>;

// The text may hold placeholders, which are replaced only when the row runs. Both values are
// captured by copy because the returned function is stored in the table and outlives this call.
Arrange manifestWith(std::string text, Arrange more = {}) {
    return [text, more](FakeInstallation& installation, ScriptedFileOperations& files, RecordingProcessRunner& runner) {
        installation.writeManifest(installation.expand(text));
        // Calling an empty std::function throws, so a row without a further step must skip this.
        if (more) more(installation, files, runner);
    };
}

// Rows use designated initialisers, which must follow the order of the fields here. Moving a field
// means reordering it in every row that sets it.
struct AgentCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    std::string name;
    Arrange arrange = {};
    // As empty stands for the registered command line, a row can't ask for a run without
    // arguments. FirstLineQuotesEveryArgumentSoNoneCanBreakTheLog covers that case.
    std::vector<std::string> arguments = {};  // empty: the command line the application registers
    Manager manager = Manager::systemd;
    int status = 0;
    std::vector<std::string> lines = {};      // after "Agent started with args: …"
    // Compared even when left empty, so a row without calls also states that the tool must not
    // run.
    std::vector<std::string> calls = {};      // of the service-manager tool
    // Only the paths named here and in kept are checked. A row says nothing about the rest of the
    // disk.
    std::vector<std::string> gone = {};       // must not exist afterwards
    std::vector<std::string> kept = {};       // must still exist afterwards
};

// This and the constants below must stay above agentCases. Globals of one source file are
// initialised from top to bottom, and the table copies their values.
const std::string twoPlugins = "{T}/Glitch\n{T}/Lower Third.moti\n";
// For runs that must delete nothing: the manifest, both plugins and the agent's files are all
// still there. It suits only rows that write a manifest.
const std::vector<std::string> untouched = {"{M}", "{T}/Glitch", "{T}/Lower Third.moti", "{P}", "{S}/cleanup_agent_build", "{A}"};
// The agent and its registration without manifest or plugins, for rows that have no manifest or in
// which phase 1 deletes it.
const std::vector<std::string> agentUntouched = {"{P}", "{H}/.config/systemd/user/com.tessaloom.Sweepwell.service",
                                                 "{S}/cleanup_agent_build", "{A}"};
// The same four paths, to be used as gone. The support folder is not among them, because phase 2
// leaves it in place.
const std::vector<std::string> agentGone = {"{P}", "{H}/.config/systemd/user/com.tessaloom.Sweepwell.service",
                                            "{S}/cleanup_agent_build", "{A}"};
// The tool's path is the one FakeInstallation::platform gives for systemd. The order counts: the
// path unit is stopped and disabled first, and the reload comes last.
const std::vector<std::string> systemctlCalls = {
    "/test/systemctl --user disable --now com.tessaloom.Sweepwell.path",
    "/test/systemctl --user disable com.tessaloom.Sweepwell.service",
    "/test/systemctl --user daemon-reload",
};
// These lines appear even if a deletion fails or there is nothing to delete, so only the gone and
// kept lists show what really happened. The service unit has no line of its own.
const std::vector<std::string> phase2Lines = {
    "App not found at any known path", "Phase 2: Self-uninstall", "Deleted plist: {P}", "Deleted build stamp",
    "Deleted self at {A}",
};

// The generic category turns an errno value into the system's message, so EACCES appears in the
// log as "Permission denied".
Arrange failRemoving(std::vector<std::string> paths, int error) {
    return [paths, error](FakeInstallation& installation, ScriptedFileOperations& files, RecordingProcessRunner&) {
        // The key has to be expanded here, since it is compared with the real path that the agent
        // passes.
        for (const auto& path : paths) files.failingRemovals[installation.expand(path)] = {error, std::generic_category()};
    };
}

// Sets the exit statuses the tool reports, beginning with the first call. {3} makes launchctl's
// bootout fail, after which the row expects the unload call.
Arrange answer(std::deque<int> statuses) {
    return [statuses](FakeInstallation&, ScriptedFileOperations&, RecordingProcessRunner& runner) { runner.statuses = statuses; };
}

Arrange makeFolders(std::vector<std::string> folders) {
    return [folders](FakeInstallation& installation, ScriptedFileOperations&, RecordingProcessRunner&) {
        for (const auto& folder : folders) fs::create_directories(installation.expand(folder));
    };
}

// Parent folders are made too, which is how a row puts a folder where the agent expects a file:
// "{M}/inside.txt" turns the manifest's path into a folder.
Arrange makeFiles(std::vector<std::string> files) {
    return [files](FakeInstallation& installation, ScriptedFileOperations&, RecordingProcessRunner&) {
        for (const auto& file : files) {
            fs::create_directories(fs::path(installation.expand(file)).parent_path());
            writeFile(installation.expand(file), "x");
        }
    };
}

// Takes the link first and then what it points to, the reverse of create_symlink. The target need
// not exist, which the row with the dangling link relies on.
Arrange makeLink(std::string link, std::string target) {
    return [link, target](FakeInstallation& installation, ScriptedFileOperations&, RecordingProcessRunner&) {
        fs::create_symlink(installation.expand(target), installation.expand(link));
    };
}

// Deletes straight from the disk, past the scripted failures. The second step comes afterwards, so
// it can put something else in the freed place, such as a folder where the stamp was.
Arrange removeFirst(std::vector<std::string> paths, Arrange more = {}) {
    return [paths, more](FakeInstallation& installation, ScriptedFileOperations& files, RecordingProcessRunner& runner) {
        for (const auto& path : paths) fs::remove(installation.expand(path));
        if (more) more(installation, files, runner);
    };
}

// The state decides how far a run gets. Incomplete arguments end it with status 1, and an
// application folder ends it with status 0. Otherwise a manifest at the given path leads to phase
// 1, and its absence to phase 2. So FirstOfADuplicatedOptionCounts, whose first --manifest names
// an absent file, ends in phase 2 although {M} exists. Phase 1 rows expect no tool calls, and rows
// without manifestWith or a folder at {M} reach phase 2 unless something ends the run earlier.
const std::vector<AgentCase> agentCases = {
    // The command line.
    {.name = "MissingPlist", .arrange = manifestWith(twoPlugins), .arguments = {"{A}", "--manifest", "{M}", "--app-support", "{S}"}, .status = 1,
     .lines = {"Missing required arguments"}, .kept = untouched},
    {.name = "PlistAsLastArgument", .arrange = manifestWith(twoPlugins), .arguments = {"{A}", "--manifest", "{M}", "--app-support", "{S}", "--plist"},
     .status = 1, .lines = {"Missing required arguments"}, .kept = untouched},
    {.name = "ValueAttachedWithEquals", .arrange = manifestWith(twoPlugins), .arguments = {"{A}", "--manifest={M}", "--app-support", "{S}", "--plist", "{P}"},
     .status = 1, .lines = {"Missing required arguments"}, .kept = untouched},
    {.name = "OptionInOtherCase", .arrange = manifestWith(twoPlugins), .arguments = {"{A}", "--Manifest", "{M}", "--app-support", "{S}", "--plist", "{P}"},
     .status = 1, .lines = {"Missing required arguments"}, .kept = untouched},
    {.name = "ProgramPathAlone", .arrange = manifestWith(twoPlugins), .arguments = {"{A}"}, .status = 1, .lines = {"Missing required arguments"},
     .kept = untouched},
    {.name = "FirstOfADuplicatedOptionCounts", .arrange = manifestWith(twoPlugins),
     .arguments = {"{A}", "--manifest", "{R}/absent.txt", "--manifest", "{M}", "--app-support", "{S}", "--plist", "{P}"},
     .lines = phase2Lines, .calls = systemctlCalls, .gone = agentGone, .kept = {"{M}", "{T}/Glitch"}},
    {.name = "ProgramPathIsSearchedToo",
     .arrange = manifestWith("{T}/Glitch\n"),
     .arguments = {"--manifest", "{M}", "--app-support", "{S}", "--plist", "{P}"},
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}", "Deleted plugin: {T}/Glitch",
               "Phase 1 complete — manifest removed"},
     .gone = {"{M}", "{T}/Glitch"}},

    // Is the application still installed?
    {.name = "SystemLocationIsAFolder",
     .arrange = manifestWith(twoPlugins, makeFolders({"{R}/system/usr/share/tessaloom"})),
     .lines = {"App found — no cleanup needed"}, .kept = untouched},
    {.name = "HomeLocationIsAFolder",
     .arrange = manifestWith(twoPlugins, makeFolders({"{H}/.local/share/tessaloom"})),
     .lines = {"App found — no cleanup needed"}, .kept = untouched},
    {.name = "BetaBundleInTheHomeApplicationsFolder",
     .arrange = makeFolders({"{H}/Applications/Tessa-Loom-Beta.app"}), .manager = Manager::launchd,
     .lines = {"App found — no cleanup needed"}, .kept = agentUntouched},
    {.name = "LocationsThatArePlainFilesDoNotCount",
     .arrange = manifestWith("{T}/Glitch\n", makeFiles({"{R}/Applications/Tessaloom.app",
                                                       "{H}/Applications/Tessa-Loom-Beta.app"})),
     .manager = Manager::launchd,
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}", "Deleted plugin: {T}/Glitch",
               "Phase 1 complete — manifest removed"},
     .gone = {"{M}", "{T}/Glitch"}},

    // Phase 1: the listed plugins.
    {.name = "ListedPluginsAreDeleted",
     .arrange = manifestWith("{T}/Glitch\n{T}/Missing.moti\n\n{T}/Lower Third.moti\n"),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}", "Deleted plugin: {T}/Glitch",
               "Plugin not found: {T}/Missing.moti", "Deleted plugin: {T}/Lower Third.moti",
               "Phase 1 complete — manifest removed"},
     .gone = {"{M}", "{T}/Glitch", "{T}/Lower Third.moti"},
     .kept = {"{T}", "{P}", "{H}/.config/systemd/user/com.tessaloom.Sweepwell.service", "{S}/cleanup_agent_build", "{A}"}},
    {.name = "LastLineWithoutLineFeed", .arrange = manifestWith("{T}/Lower Third.moti"),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}",
               "Deleted plugin: {T}/Lower Third.moti", "Phase 1 complete — manifest removed"},
     .gone = {"{M}", "{T}/Lower Third.moti"}},
    {.name = "CarriageReturnStaysInThePath", .arrange = manifestWith("{T}/Lower Third.moti\r\n"),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}",
               "Plugin not found: {T}/Lower Third.moti\r", "Phase 1 complete — manifest removed"},
     .gone = {"{M}"}, .kept = {"{T}/Lower Third.moti"}},
    {.name = "EmptyManifest", .arrange = manifestWith(""),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}", "Phase 1 complete — manifest removed"},
     .gone = {"{M}"}, .kept = agentUntouched},
    {.name = "BlankLinesOnly", .arrange = manifestWith("\n\n\n"),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}", "Phase 1 complete — manifest removed"},
     .gone = {"{M}"}},
    {.name = "ByteOrderMarkIsNotPartOfTheFirstPath", .arrange = manifestWith("\xEF\xBB\xBF{T}/Glitch\n\xEF\xBB\xBF{T}/Lower Third.moti\n"),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}", "Deleted plugin: {T}/Glitch",
               "Skipped unsafe path: \xEF\xBB\xBF{T}/Lower Third.moti", "Phase 1 complete — manifest removed"},
     .gone = {"{M}", "{T}/Glitch"}, .kept = {"{T}/Lower Third.moti"}},
    {.name = "ManifestNotUtf8", .arrange = manifestWith("{T}/Glitch\n\xff\xfe\n"),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}", "Failed to read manifest",
               "Phase 1 complete — manifest removed"},
     .gone = {"{M}"}, .kept = {"{T}/Glitch"}},
    {.name = "ManifestIsAFolder", .arrange = makeFiles({"{M}/inside.txt"}),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}", "Failed to read manifest",
               "Phase 1 complete — manifest removed"},
     .kept = {"{M}/inside.txt", "{P}", "{A}"}},
    {.name = "ManifestReadFails",
     .arrange = manifestWith(twoPlugins, [](FakeInstallation&, ScriptedFileOperations& files, RecordingProcessRunner&) {
         // The manifest exists, so phase 1 starts and deletes it at the end, but no entry is known
         // and both plugins stay.
         files.failReads = true;
     }),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}", "Failed to read manifest",
               "Phase 1 complete — manifest removed"},
     .gone = {"{M}"}, .kept = {"{T}/Glitch", "{T}/Lower Third.moti"}},
    {.name = "FailedDeletionIsReportedAndTheRestGoesOn",
     .arrange = manifestWith(twoPlugins, failRemoving({"{T}/Glitch"}, EACCES)),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}",
               "Failed to delete {T}/Glitch: Permission denied", "Deleted plugin: {T}/Lower Third.moti",
               "Phase 1 complete — manifest removed"},
     .gone = {"{M}", "{T}/Lower Third.moti"}, .kept = {"{T}/Glitch"}},
    {.name = "ManifestThatCannotBeDeleted", .arrange = manifestWith("", failRemoving({"{M}"}, EBUSY)),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}", "Phase 1 complete — manifest removed"},
     .kept = {"{M}"}},
    {.name = "LinkedItemIsRemovedNotItsTarget",
     .arrange = manifestWith("{T}/Shortcut\n", makeLink("{T}/Shortcut", "{O}")),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}", "Deleted plugin: {T}/Shortcut",
               "Phase 1 complete — manifest removed"},
     .gone = {"{M}", "{T}/Shortcut"}, .kept = {"{O}/keep.txt"}},
    {.name = "DanglingLinkIsNotFound",
     .arrange = manifestWith("{T}/Dangling\n", makeLink("{T}/Dangling", "{R}/nowhere")),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}", "Plugin not found: {T}/Dangling",
               "Phase 1 complete — manifest removed"},
     .gone = {"{M}"}},
    {.name = "UnsafeLinesAreSkipped",
     .arrange = manifestWith("relative/Motion Templates.localized/Titles.localized/Glitch\n"
                             "/\n"
                             "{H}\n"
                             "{O}/keep.txt\n"
                             "{T}/../../../../outside\n"
                             "{T}/./Glitch\n"
                             "{MT}/Titles.localized\n"
                             "{T}/Glitch/\n"
                             "{H}\0/Videos/Motion Templates.localized/Titles.localized/Glitch\n"s),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}",
               "Skipped unsafe path: relative/Motion Templates.localized/Titles.localized/Glitch",
               "Skipped unsafe path: /", "Skipped unsafe path: {H}", "Skipped unsafe path: {O}/keep.txt",
               "Skipped unsafe path: {T}/../../../../outside", "Skipped unsafe path: {T}/./Glitch",
               "Skipped unsafe path: {MT}/Titles.localized", "Skipped unsafe path: {T}/Glitch/",
               "Skipped unsafe path: {H}\0/Videos/Motion Templates.localized/Titles.localized/Glitch"s,
               "Phase 1 complete — manifest removed"},
     .gone = {"{M}"}, .kept = {"{O}/keep.txt", "{T}/Glitch/Glitch.moti", "{P}", "{A}"}},
    {.name = "LinkInsideTheTemplatesFolderIsNotFollowed",
     .arrange = manifestWith("{MT}/Linked.localized/keep.txt\n", makeLink("{MT}/Linked.localized", "{O}")),
     .lines = {"App not found at any known path", "Phase 1: Manifest found at {M}",
               "Skipped unsafe path: {MT}/Linked.localized/keep.txt", "Phase 1 complete — manifest removed"},
     .gone = {"{M}"}, .kept = {"{O}/keep.txt"}},

    // Phase 2 with systemd: unregister and remove the agent.
    {.name = "SystemdUnregistersAndRemovesTheAgent", .lines = phase2Lines, .calls = systemctlCalls,
     .gone = agentGone, .kept = {"{S}", "{H}/.config/systemd/user", "{T}/Glitch"}},
    {.name = "SystemctlFailingOrNotStartingStopsNothing", .arrange = answer({-1, 5, -1}), .lines = phase2Lines,
     .calls = systemctlCalls, .gone = agentGone},
    {.name = "NothingLeftToDelete",
     .arrange = removeFirst({"{P}", "{H}/.config/systemd/user/com.tessaloom.Sweepwell.service", "{S}/cleanup_agent_build"}),
     .lines = phase2Lines, .calls = systemctlCalls, .gone = agentGone},
    {.name = "DeletionFailuresAreIgnored",
     .arrange = failRemoving({"{P}", "{H}/.config/systemd/user/com.tessaloom.Sweepwell.service", "{S}/cleanup_agent_build",
                              "{A}"}, EACCES),
     .lines = phase2Lines, .calls = systemctlCalls, .kept = agentUntouched},
    {.name = "FoldersAtTheUnitAndStampPathsAreKept",
     .arrange = removeFirst({"{P}", "{S}/cleanup_agent_build"}, makeFiles({"{P}/inside", "{S}/cleanup_agent_build/inside"})),
     .lines = phase2Lines, .calls = systemctlCalls, .gone = {"{A}"},
     .kept = {"{P}/inside", "{S}/cleanup_agent_build/inside"}},
    {.name = "AnotherFileAsFirstArgumentIsNotDeleted",
     .arrange = makeFiles({"{R}/elsewhere/SweepwellAgent"}),
     .arguments = {"{R}/elsewhere/SweepwellAgent", "--manifest", "{M}", "--app-support", "{S}", "--plist", "{P}"},
     .lines = {"App not found at any known path", "Phase 2: Self-uninstall", "Deleted plist: {P}", "Deleted build stamp",
               "Refused to delete self at {R}/elsewhere/SweepwellAgent"},
     .calls = systemctlCalls, .kept = {"{R}/elsewhere/SweepwellAgent", "{A}"}},
    {.name = "LinkToTheRunningFileIsNotFollowed",
     .arrange = makeLink("{R}/agent-link", "{A}"),
     .arguments = {"{R}/agent-link", "--manifest", "{M}", "--app-support", "{S}", "--plist", "{P}"},
     .lines = {"App not found at any known path", "Phase 2: Self-uninstall", "Deleted plist: {P}", "Deleted build stamp",
               "Refused to delete self at {R}/agent-link"},
     .calls = systemctlCalls, .kept = {"{R}/agent-link", "{A}"}},

    // Phase 2 with launchd.
    {.name = "LaunchdBootout", .manager = Manager::launchd, .lines = phase2Lines,
     .calls = {"/bin/launchctl bootout gui/501/com.tessaloom.Sweepwell"},
     .gone = {"{P}", "{S}/cleanup_agent_build", "{A}"},
     .kept = {"{H}/.config/systemd/user/com.tessaloom.Sweepwell.service"}},
    {.name = "FailedBootoutFallsBackToUnload", .arrange = answer({3}), .manager = Manager::launchd,
     .lines = phase2Lines,
     .calls = {"/bin/launchctl bootout gui/501/com.tessaloom.Sweepwell", "/bin/launchctl unload {P}"},
     .gone = {"{P}", "{S}/cleanup_agent_build", "{A}"}},
    {.name = "LaunchctlThatCannotStartCountsAsAFailedBootout", .arrange = answer({-1, -1}), .manager = Manager::launchd,
     .lines = phase2Lines,
     .calls = {"/bin/launchctl bootout gui/501/com.tessaloom.Sweepwell", "/bin/launchctl unload {P}"},
     .gone = {"{P}", "{S}/cleanup_agent_build", "{A}"}},
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const AgentCase& row, std::ostream* stream) { *stream << row.name; }

// Holds nothing but the row. The plain tests below share the suite name, and the prefix StateTable
// keeps the two groups apart.
class RunAgent : public ::testing::TestWithParam<AgentCase> {};

// Each row gets a fresh installation, so rows can't affect each other and may run in any order.
TEST_P(RunAgent, LogsRunsAndDeletesAsTheStateRequires) {
    const AgentCase& row = GetParam();
    FakeInstallation installation;
    RecordingProcessRunner runner;
    ScriptedFileOperations files;
    // Must come before the run and after the installation, whose paths the step expands. Rows that
    // need only the starting state leave it empty.
    if (row.arrange) row.arrange(installation, files, runner);

    std::vector<std::string> arguments = installation.registeredArguments();
    // A row's arguments replace the whole command line, the program path included, so a row can
    // also leave that path out.
    if (!row.arguments.empty()) {
        arguments.clear();
        for (const auto& argument : row.arguments) arguments.push_back(installation.expand(argument));
    }
    const Outcome outcome = runAgentIn(installation, arguments, row.manager, runner, files);

    EXPECT_EQ(outcome.status, row.status);
    // Every run logs its arguments first, whatever follows, so the rows leave that line out.
    std::vector<std::string> expectedLines = {startedLine(arguments)};
    for (const auto& line : row.lines) expectedLines.push_back(installation.expand(line));
    // The whole log is compared, so an extra, lost or reordered line fails the row.
    EXPECT_EQ(outcome.lines, expectedLines);
    std::vector<std::string> expectedCalls;
    for (const auto& call : row.calls) expectedCalls.push_back(installation.expand(call));
    EXPECT_EQ(runner.calls, expectedCalls);
    // present doesn't follow links, so a link left behind counts as not gone even if its target is
    // missing. The message shows the row's placeholder, which reads better than the temporary
    // path.
    for (const auto& path : row.gone) EXPECT_FALSE(present(installation.expand(path))) << path << " should be gone";
    for (const auto& path : row.kept) EXPECT_TRUE(present(installation.expand(path))) << path << " should be kept";
}

INSTANTIATE_TEST_SUITE_P(StateTable, RunAgent, ::testing::ValuesIn(agentCases),
                         [](const ::testing::TestParamInfo<AgentCase>& info) { return info.param.name; });

// The final state can't show when the files were deleted, so the runner's callback looks at the
// disk during each tool call.
TEST(RunAgent, UnitFilesAreGoneBeforeTheServiceManagerReloads) {
    FakeInstallation installation;
    RecordingProcessRunner runner;
    ScriptedFileOperations files;
    std::vector<bool> unitsPresent;
    // The value is false only when both unit files are gone. The callback holds references to
    // locals, which outlive the run.
    runner.onRun = [&] { unitsPresent.push_back(present(installation.pathUnit) || present(installation.serviceUnit)); };

    const std::vector<std::string> arguments = installation.registeredArguments();
    runAgentIn(installation, arguments, Manager::systemd, runner, files);

    // One value per call: both disable calls still find the unit files, and daemon-reload, the
    // third, must not. Otherwise systemd would load the units again.
    EXPECT_EQ(unitsPresent, (std::vector<bool>{true, true, false}));
}

// A raw line feed in an argument would split the first line in two and let an argument pass for a
// log entry of its own.
TEST(RunAgent, FirstLineQuotesEveryArgumentSoNoneCanBreakTheLog) {
    FakeInstallation installation;
    RecordingProcessRunner runner;
    ScriptedFileOperations files;
    // --plist has no value here, so the run stops after its second line and nothing in the
    // installation changes.
    const Outcome outcome = runAgentIn(
        installation, {"/opt/Sweep well", "--manifest", "a\"b\\c", "--app-support", "line\nnext\r\ttab'\x01\x1b\x7f", "--plist"},
        Manager::systemd, runner, files);
    // Stops the test at once, as the next check reads the first element. A line feed that was not
    // escaped would also raise the count.
    ASSERT_EQ(outcome.lines.size(), 2U);
    EXPECT_EQ(outcome.lines[0],
              R"(Agent started with args: ["/opt/Sweep well", "--manifest", "a\"b\\c", "--app-support", )"
              R"("line\nnext\r\ttab\'\u{01}\u{1B}\u{7F}", "--plist"])");

    // Without even a program path the agent must still log an empty list and end with status 1.
    const Outcome empty = runAgentIn(installation, {}, Manager::systemd, runner, files);
    EXPECT_EQ(empty.lines, (std::vector<std::string>{"Agent started with args: []", "Missing required arguments"}));
    EXPECT_EQ(empty.status, 1);
}

// Compares the UTF-8 bytes of U+2014 instead of the character itself, so a hyphen or a different
// encoding of the sources can't slip through.
TEST(RunAgent, DashesInTheMessagesAreEmDashes) {
    FakeInstallation installation;
    RecordingProcessRunner runner;
    ScriptedFileOperations files;
    // An empty manifest is enough to reach the closing message of phase 1.
    installation.writeManifest("");
    const std::vector<std::string> arguments = installation.registeredArguments();

    EXPECT_EQ(runAgentIn(installation, arguments, Manager::systemd, runner, files).lines.back(),
              "Phase 1 complete \xE2\x80\x94 manifest removed");
    // The first run has deleted the manifest, so without this folder the second would go on to
    // phase 2 and delete the agent.
    installation.installApplicationAt({"/.local/share/tessaloom", true});
    EXPECT_EQ(runAgentIn(installation, arguments, Manager::systemd, runner, files).lines.back(),
              "App found \xE2\x80\x94 no cleanup needed");
}

TEST(LogLine, StampsTheSecondInUtcAndEndsTheLine) {
    using namespace std::chrono;
    std::ostringstream output;
    // The fraction of the second is dropped, not rounded: 02.750 is logged as 02.
    sweepwell::logLine(output, fixedTime(), "Phase 2: Self-uninstall");
    // Single digits must be padded with zeros, and an empty message still gives a full line with
    // the space after the stamp.
    sweepwell::logLine(output, sys_days{year{1999} / March / 4} + hours{5} + minutes{6} + seconds{7}, "");
    EXPECT_EQ(output.str(), "[2025-01-31T09:15:02Z] Phase 2: Self-uninstall\n[1999-03-04T05:06:07Z] \n");
}

// An empty optional in value means that there is no value, while an empty string is a value that
// was given as such.
struct ArgumentValueCase {
    std::vector<std::string> arguments;
    std::optional<std::string> value;
};

// Calls the lookup directly, always for --plist. Options and values are not told apart: the first
// argument equal to the name counts, and the one after it is taken as it is. In the row "agent",
// "--plist", "p", "--plist" the first match has a value, so the bare one at the end does no harm.
TEST(ArgumentValue, TakesTheArgumentAfterTheFirstExactMatch) {
    const ArgumentValueCase cases[] = {
        {{"agent", "--plist", "p"}, "p"},
        {{"agent", "--plist", "first", "--plist", "second"}, "first"},
        {{"--plist", "p"}, "p"},                            // the program path is searched too
        {{"agent", "--plist", "--manifest"}, "--manifest"},  // whatever follows is the value
        {{"agent", "--plist", ""}, ""},
        {{"agent", "--plist"}, std::nullopt},
        {{"agent", "--plist", "p", "--plist"}, "p"},
        {{"agent", "--Plist", "p"}, std::nullopt},
        {{"agent", "--plist=p"}, std::nullopt},
        {{"agent", " --plist", "p"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& [arguments, value] : cases) {
        // The message prints the row's arguments, which tells the rows apart when one fails.
        EXPECT_EQ(sweepwell::argumentValue(arguments, "--plist"), value) << startedLine(arguments);
    }
}

}  // namespace
