/*
 * Holds the current step of a caption generation as one value of a closed set of cases, each with
 * just the payload that step has. Stages are made through the static functions, which wrap a
 * payload in the private constructor. Readers then ask for a case with as(), visit value(), or
 * compare whole stages. There are no setters: moving on means assigning a new stage over the old
 * one.
 */
#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "Code/Common/Captions/CaptionsInfo.h"
#include "Code/Common/Captions/DownloadProgress.h"
#include "Code/Common/Captions/WhisperModelType.h"

namespace tessaloom {

// How far a caption generation has got. The cases keep their order (tag() is the place in it), and
// two stages are equal when they are the same case with equal payloads.
class GeneratingStage {
public:
    struct DownloadingModel {
        WhisperModelType type;
        DownloadProgress progress;
        friend bool operator==(const DownloadingModel&, const DownloadingModel&) = default;
    };
    struct DownloadingEncoder {
        WhisperModelType type;
        DownloadProgress progress;
        friend bool operator==(const DownloadingEncoder&, const DownloadingEncoder&) = default;
    };
    struct PreparingModel {
        DownloadProgress progress;
        friend bool operator==(const PreparingModel&, const PreparingModel&) = default;
    };
    // A bare number instead of a DownloadProgress, since this step has no file sizes to report.
    struct GeneratingCaptions {
        double progress = 0;
        friend bool operator==(const GeneratingCaptions&, const GeneratingCaptions&) = default;
    };
    struct Finished {
        CaptionsInfo captions;
        friend bool operator==(const Finished&, const Finished&) = default;
    };
    // Cases without a payload still need an equality of their own, or the variant's comparison
    // would not compile; two of them always compare equal.
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    struct ProcessingAudio {
        friend bool operator==(const ProcessingAudio&, const ProcessingAudio&) = default;
    };
    struct GeneratingAssembly {
        friend bool operator==(const GeneratingAssembly&, const GeneratingAssembly&) = default;
    };

    using Value = std::variant<DownloadingModel, DownloadingEncoder, PreparingModel, GeneratingCaptions, Finished,
                               None, ProcessingAudio, GeneratingAssembly>;

    // The initial stage is `none`.
    GeneratingStage() : value_(None{}) {}

    static GeneratingStage downloadingModel(WhisperModelType type, DownloadProgress progress) {
        return GeneratingStage(DownloadingModel{type, progress});
    }
    static GeneratingStage downloadingEncoder(WhisperModelType type, DownloadProgress progress) {
        return GeneratingStage(DownloadingEncoder{type, progress});
    }
    static GeneratingStage preparingModel(DownloadProgress progress) { return GeneratingStage(PreparingModel{progress}); }
    static GeneratingStage generatingCaptions(double progress) { return GeneratingStage(GeneratingCaptions{progress}); }
    // Taken by value and moved in, so a caller that gives up its copy avoids duplicating the
    // captions text and cues.
    static GeneratingStage finished(CaptionsInfo captions) { return GeneratingStage(Finished{std::move(captions)}); }
    static GeneratingStage none() { return GeneratingStage(None{}); }
    static GeneratingStage processingAudio() { return GeneratingStage(ProcessingAudio{}); }
    static GeneratingStage generatingAssembly() { return GeneratingStage(GeneratingAssembly{}); }

    const Value& value() const { return value_; }
    // The index follows the order of the alternatives in Value: downloadingModel is 0, finished 4,
    // none 5 and generatingAssembly 7. A larger tag therefore does not mean a later step, and
    // reordering the variant changes the numbers.
    std::size_t tag() const { return value_.index(); }
    // Null when another case is held. The pointer leads into this object, so it must not be used
    // after the stage is assigned to or destroyed.
    template <class Case>
    const Case* as() const {
        return std::get_if<Case>(&value_);
    }

    std::string description() const;
    friend bool operator==(const GeneratingStage&, const GeneratingStage&) = default;

private:
    explicit GeneratingStage(Value value) : value_(std::move(value)) {}

    Value value_;
};

}  // namespace tessaloom
