/*
 * Builds the text of a launchd property list as one string, appended key by key in a fixed order.
 * Paths and fixed values pass through plistString, which indents, tags and escapes them, so an
 * ampersand in a folder name keeps the XML well formed. The watched folders come from the agent's
 * own macOS platform description.
 */
#include "Platform/LaunchdPropertyList.h"

#include "SweepwellAgent/AgentPlatform.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Must equal the registrar's label, which names the file and the service that launchctl is asked
// about.
constexpr const char* label = "com.tessaloom.Sweepwell";

// Works one character at a time, so the ampersand of an inserted entity is not escaped again.
std::string xmlEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '&') escaped += "&amp;";
        else if (c == '<') escaped += "&lt;";
        else if (c == '>') escaped += "&gt;";
        else escaped += c;
    }
    return escaped;
}

std::string plistString(const std::string& text, const char* indent = "\t") {
    return std::string(indent) + "<string>" + xmlEscaped(text) + "</string>\n";
}

}  // namespace

std::string renderLaunchdPropertyList(const AgentFiles& files, const fs::path& plist, const fs::path& home) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n";
    text += "\t<key>Label</key>\n" + plistString(label);
    text += "\t<key>ProgramArguments</key>\n\t<array>\n";
    for (const auto& argument : {files.agent.string(), std::string("--manifest"), files.manifest.string(),
                                 std::string("--app-support"), files.supportFolder.string(), std::string("--plist"),
                                 plist.string()}) {
        text += plistString(argument, "\t\t");
    }
    text += "\t</array>\n";
    text += "\t<key>RunAtLoad</key>\n\t<true/>\n";
    text += "\t<key>StandardErrorPath</key>\n" + plistString("/tmp/com.tessaloom.Sweepwell.err");
    text += "\t<key>StandardOutPath</key>\n" + plistString("/tmp/com.tessaloom.Sweepwell.log");
    text += "\t<key>WatchPaths</key>\n\t<array>\n";
    for (const auto& location : sweepwell::AgentPlatform::forMacOS("/bin/launchctl").applicationLocations) {
        // Plain concatenation adds no separator: a home of /home/u needs a location path that
        // starts with a slash.
        text += plistString(location.underHome ? home.string() + location.path : location.path, "\t\t");
    }
    text += "\t</array>\n</dict>\n</plist>\n";
    return text;
}

}  // namespace platform
