/*
 * Brings the title templates on disk up to the expected version. install walks the table and skips
 * a template whose file and stored version are both in order; for the others installTemplate
 * creates the folder, reads the resource, replaces the file and records the version, in that
 * order. Folder, resource and write failures pass through failTemplate, which puts the file name
 * in front of the message. Folder, version, storage and resource reader all come from the
 * Environment, which live fills for the application.
 */
#include "Modules/Root/TitleTemplateInstaller.h"

#include <exception>
#include <system_error>

#include <QFile>
#include <QString>

#include "BaseKit/UserDefaults.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/EnvironmentConfig.h"
#include "Platform/PlatformPaths.h"

namespace tessaloom {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void failTemplate(const TitleTemplateInstaller::Template& item, const std::string& what) {
    throw TitleTemplateInstaller::Error(std::string(item.fileName) + ": " + what);
}

bool templateFileExists(const fs::path& file) {
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // present. If the status cannot be read, the result is false and the template is installed
    // again.
    return fs::exists(fs::symlink_status(file, error));
}

void installTemplate(const TitleTemplateInstaller::Template& item, const TitleTemplateInstaller::Environment& environment) {
    std::error_code error;
    fs::create_directories(environment.folder, error);
    // An existing directory is no error for create_directories, so repeated runs pass. The second
    // test catches a plain file at that path when no error was reported, and the message then
    // names that cause.
    if (error || !fs::is_directory(environment.folder)) {
        failTemplate(item, "cannot create the folder " + environment.folder.string() +
                               (error ? ": " + error.message() : std::string(": a file is in its place")));
    }
    // An unset reader is treated like a resource that was not found, which avoids calling an empty
    // std::function.
    const auto bytes = environment.readResource ? environment.readResource(item.resourceName, item.resourceExtension)
                                                : std::nullopt;
    if (!bytes) failTemplate(item, "the build holds no resource " + std::string(item.resourceName) + "." +
                                       std::string(item.resourceExtension));
    // Whatever standard exception the writer throws becomes an Error, so the caller sees the
    // template's name along with the cause.
    try {
        platform::AtomicFileWriter::Options options;
        options.operations = environment.fileOperations;
        platform::AtomicFileWriter::replace(environment.folder / item.fileName, *bytes, options);
    } catch (const std::exception& failure) {
        failTemplate(item, failure.what());
    }
    // Recorded last: if the process ends between the write and this line, the stored version still
    // differs and the next run writes the file again.
    environment.defaults->setString(environment.expectedVersion, std::string(item.versionKey));
}

}  // namespace

const std::array<TitleTemplateInstaller::Template, 2>& TitleTemplateInstaller::templates() {
    // The order matters, because install announces the work at place 0. Static storage keeps the
    // returned reference valid for the whole run.
    static constexpr std::array<Template, 2> table{{
        {"TextBackgroundBox.moti", "TextBackgroundBox", "moti", "TextBackgroundBoxVersion"},
        {"TextEffectsTitle.moti", "TextEffectsTitle", "moti", "TextEffectsTitleVersion"},
    }};
    return table;
}

TitleTemplateInstaller::Environment TitleTemplateInstaller::Environment::live(std::shared_ptr<basekit::UserDefaults> defaults,
                                                                           std::function<void()> installingAssets) {
    Environment environment;
    environment.folder = templatesFolder();
    environment.expectedVersion = platform::EnvironmentConfig::stringValue(platform::EnvironmentConfig::Key::titleTemplateVersion);
    environment.defaults = std::move(defaults);
    environment.readResource = embeddedResources();
    environment.installingAssets = std::move(installingAssets);
    return environment;
}

fs::path TitleTemplateInstaller::templatesFolder() {
    return platform::PlatformPaths::movies() / "Motion Templates.localized" / "Titles.localized" /
           "TessaloomTitles.localized";
}

TitleTemplateInstaller::ReadResource TitleTemplateInstaller::embeddedResources() {
    return [](std::string_view name, std::string_view extension) -> std::optional<std::string> {
        // A string_view need not end in a zero byte, so the lengths are passed along.
        // "TextEffectsTitle" and "moti" give ":/loomcut/templates/TextEffectsTitle.moti".
        QFile file(QStringLiteral(":/loomcut/templates/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
                   QStringLiteral(".") + QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size())));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        const QByteArray bytes = file.readAll();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };
}

void TitleTemplateInstaller::install(const Environment& environment) {
    if (!environment.defaults) throw Error("no user defaults to keep the template versions in");
    for (std::size_t place = 0; place < templates().size(); ++place) {
        const Template& item = templates()[place];
        const auto stored = environment.defaults->string(std::string(item.versionKey));
        // Both conditions must hold: a deleted file is restored even when its version matches, and
        // a present file is replaced when the version is absent or different.
        if (templateFileExists(environment.folder / item.fileName) && stored == environment.expectedVersion) continue;
        // When the first template is current and just the second is replaced, the callback is not
        // called.
        if (place == 0 && environment.installingAssets) environment.installingAssets();
        installTemplate(item, environment);
    }
}

}  // namespace tessaloom
