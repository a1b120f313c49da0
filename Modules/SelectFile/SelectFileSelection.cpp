/*
 * Works between the select-file screen and the store: one part examines files on disk, the other
 * writes the outcome into the form or the saved session. A selection goes in as two separate field
 * updates, so observers can see the new file before its size. The session functions dispatch first
 * and remove the stored key afterwards.
 */
#include "Modules/SelectFile/SelectFileSelection.h"

#include <QMimeDatabase>
#include <QString>

#include "BaseKit/UserDefaults.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/EditTitles/SavedSession.h"
#include "Modules/SelectFile/AudioFileManager.h"
#include "Modules/SelectFile/SelectFileForm.h"
#include "Platform/ScopedAccess.h"

namespace tessaloom {

namespace fs = std::filesystem;

AudioFile audioFileForCopy(const fs::path& copy) { return AudioFile{audioFileBaseName(copy), copy}; }

std::optional<std::uint64_t> mediaFileSize(const fs::path& file) {
    std::error_code error;
    // The error_code overload reports a failure through `error` instead of throwing, so an
    // unreadable path ends as nullopt and not as an exception in the caller.
    const auto size = fs::file_size(file, error);
    if (error) return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

const std::vector<std::string>& mediaFileExtensions() {
    static const std::vector<std::string> extensions{
        "aac", "aif", "aiff", "caf", "flac", "m4a", "mp3", "oga", "ogg", "opus", "wav", "wma",
        "3gp", "avi", "m4v", "mkv", "mov", "mp4", "mpeg", "mpg", "mts", "webm", "wmv"};
    return extensions;
}

bool isAudioOrVideoFile(const fs::path& file) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(file.string()));
    const QString name = type.name();
    return name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/"));
}

void recordSelection(unaflow::EnvironmentStore<AppState>& store, const std::optional<AudioFile>& file) {
    store.binding(&AppState::selectFileForm, SelectFileFormFields::selectedFile()).set(file);
    auto size = store.binding(&AppState::selectFileForm, SelectFileFormFields::selectedFileSize());
    if (!file) {
        size.set(std::nullopt);
        return;
    }
    const platform::ScopedAccess access(file->url);
    // The size is read even when access is not granted; the result matters just for the stop call,
    // which must pair with a successful start.
    const bool granted = access.startAccessing();
    size.set(mediaFileSize(file->url));
    if (granted) access.stopAccessing();
}

void resumeSavedSession(unaflow::EnvironmentStore<AppState>& store, basekit::UserDefaults& standardDefaults) {
    auto session = SavedSession::load(standardDefaults);
    if (!session) return;
    // `session` is moved from here, so nothing after this line may read it.
    store.dispatch(Actions::RestoreSession{std::move(*session)});
    standardDefaults.removeObject(std::string(SavedSession::storageKey));
}

void startNewSession(unaflow::EnvironmentStore<AppState>& store, basekit::UserDefaults& standardDefaults) {
    store.dispatch(Actions::DismissSavedSession{});
    standardDefaults.removeObject(std::string(SavedSession::storageKey));
}

}  // namespace tessaloom
