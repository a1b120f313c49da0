// Checks the include graph of the product folders against the build order in one pass over the tree:
// a library includes only libraries built before it, logic files include nothing of QtGui or
// QtWidgets, components never include the store, and product code never includes test code.
// The compiler catches most of this only in some presets (a widget include in a logic file breaks
// only the core-only build; a later library found through the shared include root breaks nothing),
// so the rules are checked here for every preset.
//
// Usage: LayeringCheck <tree root> [<file listing QtGui and QtWidgets header names, one a line>]
// Prints one "path:line: message" per violation and exits with 1 when there is any.

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Library {
  std::string_view name;
  std::string_view folder;  // empty for the two libraries that are decided by a `UI/` folder
};

// The build order; a library may include only the ones before it (or itself).
constexpr std::array libraries{
    Library{"SweepwellAgent", "SweepwellAgent"},
    Library{"Platform", "Platform"},
    Library{"UnaflowCore", "UnaflowCore"},
    Library{"Unaflow", "Unaflow"},
    Library{"BaseKit", "BaseKit"},
    Library{"AccessibilityIds", "AccessibilityIds"},
    Library{"API", "API"},
    Library{"WhisperBridge", "WhisperBridge"},
    Library{"CaptionsCore", "Modules/Captions/Core"},
    Library{"PlatformStorage", "Platform/Storage"},
    Library{"TessaloomLogic", ""},
    Library{"PlatformWidgets", "Platform/Widgets"},
    Library{"UnaflowQt", "Unaflow/Qt"},
    Library{"ViewKit", "ViewKit"},
    Library{"ColorPickerPopover", "ColorPickerPopover"},
    Library{"TessaloomWidgets", ""},
    Library{"Tessaloom", "Tessaloom"},
    Library{"Loomcut", "Loomcut"},
};
constexpr std::size_t unaflowCore = 2;
constexpr std::size_t tessaloomLogic = 10;
constexpr std::size_t tessaloomWidgets = 15;
constexpr std::size_t firstWidgetLibrary = 11;

// Folders whose files belong to TessaloomLogic, or to TessaloomWidgets when under a `UI/` folder.
constexpr std::array screenRoots{std::string_view{"Code"}, std::string_view{"Modules"}};

// What a component must never see: it knows its Props, not the store.
constexpr std::array storeHeaders{
    std::string_view{"Store.h"},       std::string_view{"EnvironmentStore.h"},
    std::string_view{"useStore.h"},    std::string_view{"Dispatcher.h"},
    std::string_view{"StoreRuntime.h"}, std::string_view{"XCTestStore.h"},
};

// Used when the installed Qt's header folders could not be listed.
constexpr std::array fallbackWidgetHeaders{
    std::string_view{"QWidget"}, std::string_view{"QApplication"}, std::string_view{"QGuiApplication"},
    std::string_view{"QColor"},  std::string_view{"QImage"},       std::string_view{"QPixmap"},
    std::string_view{"QPainter"}, std::string_view{"QFont"},       std::string_view{"QIcon"},
    std::string_view{"QLabel"},  std::string_view{"QPushButton"},  std::string_view{"QLayout"},
};

bool startsWithFolder(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

bool hasUiFolder(std::string_view path) {
  const auto lastSlash = path.rfind('/');
  if (lastSlash == std::string_view::npos) {
    return false;
  }
  const std::string folders = "/" + std::string(path.substr(0, lastSlash)) + "/";
  return folders.find("/UI/") != std::string::npos;
}

// The library a tree-relative path belongs to: the longest matching folder decides.
std::optional<std::size_t> libraryOf(std::string_view path) {
  std::optional<std::size_t> best;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < libraries.size(); ++i) {
    const auto folder = libraries[i].folder;
    if (!folder.empty() && folder.size() > bestLength && startsWithFolder(path, folder)) {
      best = i;
      bestLength = folder.size();
    }
  }
  for (const auto root : screenRoots) {
    if (root.size() > bestLength && startsWithFolder(path, root)) {
      best = hasUiFolder(path) ? tessaloomWidgets : tessaloomLogic;
      bestLength = root.size();
    }
  }
  return best;
}

bool isTestPath(std::string_view path) {
  return startsWithFolder(path, "tests") || startsWithFolder(path, "bench");
}

struct Include {
  std::string target;
  bool angled = false;
};

// The included name of a `#include` line, if the line is one.
std::optional<Include> parseInclude(std::string_view line) {
  auto skipBlanks = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      line.remove_prefix(1);
    }
  };
  skipBlanks();
  if (line.empty() || line.front() != '#') {
    return std::nullopt;
  }
  line.remove_prefix(1);
  skipBlanks();
  constexpr std::string_view directive = "include";
  if (line.substr(0, directive.size()) != directive) {
    return std::nullopt;
  }
  line.remove_prefix(directive.size());
  skipBlanks();
  if (line.empty() || (line.front() != '"' && line.front() != '<')) {
    return std::nullopt;
  }
  const bool angled = line.front() == '<';
  const auto end = line.find(angled ? '>' : '"', 1);
  if (end == std::string_view::npos) {
    return std::nullopt;
  }
  return Include{std::string(line.substr(1, end - 1)), angled};
}

std::string firstComponent(std::string_view path) {
  return std::string(path.substr(0, path.find('/')));
}

class Checker {
 public:
  Checker(fs::path root, std::set<std::string, std::less<>> widgetHeaders)
      : root_(std::move(root)), widgetHeaders_(std::move(widgetHeaders)) {
    for (const auto& library : libraries) {
      if (!library.folder.empty()) {
        topFolders_.insert(firstComponent(library.folder));
      }
    }
    for (const auto folder : screenRoots) {
      topFolders_.insert(std::string(folder));
    }
    topFolders_.insert("tests");
    topFolders_.insert("bench");
  }

  // Walks every product folder; tests and benchmarks may include anything and are not walked.
  void checkTree() {
    std::set<std::string> scanned;
    for (const auto& folder : topFolders_) {
      const auto path = root_ / folder;
      if (folder == "tests" || folder == "bench" || !fs::is_directory(path)) {
        continue;
      }
      std::vector<std::string> files;
      for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.is_regular_file() && isSource(entry.path())) {
          files.push_back(entry.path().lexically_relative(root_).generic_string());
        }
      }
      std::sort(files.begin(), files.end());
      for (const auto& file : files) {
        checkFile(file);
      }
    }
  }

  int violations() const { return violations_; }

 private:
  static bool isSource(const fs::path& path) {
    static const std::set<std::string, std::less<>> extensions{".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".inl", ".ipp"};
    return extensions.contains(path.extension().string());
  }

  void checkFile(const std::string& file) {
    const auto library = libraryOf(file);
    if (!library) {
      return;
    }
    std::ifstream in(root_ / file);
    std::string line;
    int number = 0;
    bool inBlockComment = false;
    while (std::getline(in, line)) {
      ++number;
      if (inBlockComment) {
        const auto end = line.find("*/");
        if (end == std::string::npos) {
          continue;
        }
        inBlockComment = false;
        line.erase(0, end + 2);
      }
      if (const auto include = parseInclude(line)) {
        checkInclude(file, number, *library, *include);
        continue;
      }
      const auto open = line.rfind("/*");
      if (open != std::string::npos && line.find("*/", open + 2) == std::string::npos &&
          line.rfind("//", open) == std::string::npos) {
        inBlockComment = true;
      }
    }
  }

  void checkInclude(const std::string& file, int line, std::size_t library, const Include& include) {
    const auto where = file + ":" + std::to_string(line) + ": ";
    const bool logicFile = library < firstWidgetLibrary;
    if (logicFile && isWidgetHeader(include.target)) {
      report(where + "widget-free file of " + std::string(libraries[library].name) + " includes <" + include.target +
             "> of QtGui/QtWidgets; move the file into a UI/ folder or keep Qt types out of it");
    }
    const auto target = resolve(file, include);
    if (!target) {
      return;
    }
    if (isTestPath(*target)) {
      report(where + "product code includes test code \"" + include.target + "\"");
      return;
    }
    const auto included = libraryOf(*target);
    if (!included) {
      return;
    }
    if (*included > library) {
      report(where + std::string(libraries[library].name) + " includes \"" + include.target + "\" of " +
             std::string(libraries[*included].name) + ", which comes later in the build order");
    }
    if (isComponent(file) && *included == unaflowCore && isStoreHeader(*target)) {
      report(where + "component includes the store \"" + include.target +
             "\"; a component knows only its Props, its container talks to the store");
    }
  }

  // The tree-relative path a quoted include names: from the tree root when it starts with a
  // top-level folder of the project, else beside the including file.
  std::optional<std::string> resolve(const std::string& file, const Include& include) const {
    if (include.angled) {
      return std::nullopt;
    }
    if (topFolders_.contains(firstComponent(include.target))) {
      return fs::path(include.target).lexically_normal().generic_string();
    }
    return (fs::path(file).parent_path() / include.target).lexically_normal().generic_string();
  }

  bool isWidgetHeader(std::string_view target) const {
    for (const std::string_view module : {"QtGui", "QtWidgets"}) {
      if (target == module || startsWithFolder(target, module)) {
        return true;
      }
    }
    if (target.find('/') != std::string_view::npos) {
      return false;
    }
    if (!widgetHeaders_.empty()) {
      return widgetHeaders_.contains(target);
    }
    return std::find(fallbackWidgetHeaders.begin(), fallbackWidgetHeaders.end(), target) != fallbackWidgetHeaders.end();
  }

  static bool isComponent(const std::string& file) {
    const auto stem = fs::path(file).stem().string();
    constexpr std::string_view suffix = "Component";
    const auto extension = fs::path(file).extension();
    return (extension == ".h" || extension == ".cpp") && stem.size() >= suffix.size() &&
           std::string_view(stem).substr(stem.size() - suffix.size()) == suffix;
  }

  static bool isStoreHeader(const std::string& target) {
    const auto name = fs::path(target).filename().string();
    return std::find(storeHeaders.begin(), storeHeaders.end(), name) != storeHeaders.end();
  }

  void report(const std::string& message) {
    std::cout << message << '\n';
    ++violations_;
  }

  fs::path root_;
  std::set<std::string, std::less<>> widgetHeaders_;
  std::set<std::string, std::less<>> topFolders_;
  int violations_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: LayeringCheck <tree root> [<widget header list>]\n";
    return 2;
  }
  const fs::path root(argv[1]);
  if (!fs::is_directory(root)) {
    std::cerr << "LayeringCheck: no such folder: " << root << '\n';
    return 2;
  }
  std::set<std::string, std::less<>> widgetHeaders;
  if (argc == 3) {
    std::ifstream list(argv[2]);
    if (!list) {
      std::cerr << "LayeringCheck: cannot read " << argv[2] << '\n';
      return 2;
    }
    for (std::string name; std::getline(list, name);) {
      if (!name.empty()) {
        widgetHeaders.insert(name);
      }
    }
  }
  Checker checker(root, std::move(widgetHeaders));
  checker.checkTree();
  if (checker.violations() > 0) {
    std::cout << checker.violations() << " layering violation(s)\n";
    return 1;
  }
  return 0;
}
