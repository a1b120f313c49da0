#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Modules/SelectFile/AudioFile.h"

namespace tessaloom {

// Above this many bytes (100 MiB) a file is large: preparing it on the machine takes a while, and
// the setup says so once the user has pressed Continue.
inline constexpr std::uint64_t largeFileThresholdBytes = 104'857'600;

// No size known means not large.
bool isLargeFile(std::optional<std::uint64_t> sizeInBytes);

// The cloud service cannot read Core Audio files, so for an extension of exactly "caf" (the
// comparison is case-sensitive) and for no file at all the setup offers no processing choice.
bool offersProcessingChoice(const std::optional<AudioFile>& file);

// Where the setup sends the recording: transcribed on this machine or by the cloud service.
enum class ProccesingType { local, cloud };
// The localised name the radio buttons show.
std::string title(ProccesingType type);

// The title over a download stage: `regular` holds the model's name, which goes into the model or
// encoder download text; `custom` is shown as it is.
struct DownloadStageTitle {
    enum class Kind { regular, custom };
    Kind kind = Kind::regular;
    std::string text;

    static DownloadStageTitle regular(std::string modelName) { return {Kind::regular, std::move(modelName)}; }
    static DownloadStageTitle custom(std::string title) { return {Kind::custom, std::move(title)}; }
    friend bool operator==(const DownloadStageTitle&, const DownloadStageTitle&) = default;
};

// The localised title; the table's text is a format with one text placeholder, filled safely.
std::string downloadStageTitleText(const DownloadStageTitle& title, bool isEncoder);

}  // namespace tessaloom
