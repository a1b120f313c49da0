#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "WhisperBridge/WhisperApi.h"
#include "WhisperBridge/WhisperFullParams.h"
#include "WhisperBridge/WhisperLanguage.h"
#include "WhisperBridge/WhisperSamplingStrategy.h"

namespace whisper {

// The parameters of the next transcriptions, shared by reference between a caller and its Whisper.
// It owns the language text the record points at. Safe to read and change from any thread; a
// transcription takes a snapshot when it starts, so later changes never reach a running one.
class WhisperParams {
public:
    // The record the recogniser proposes for `strategy`, then the language `auto`.
    WhisperParams(WhisperApi& api, WhisperSamplingStrategy strategy);

    // One instance for everyone who asks, made on first use from `api`'s greedy defaults; later calls
    // return it whatever recogniser they name (the instance keeps no reference to it).
    static std::shared_ptr<WhisperParams> defaultParams(WhisperApi& api);

    // A copy of the record together with the language text it points at: the text lives as long as
    // the snapshot, whatever happens to the params meanwhile.
    struct Snapshot {
        WhisperFullParams record;
        std::shared_ptr<const std::string> languageText;
    };
    Snapshot snapshot() const;

    // The record as it is now. Its `language` pointer is only good while this object keeps that
    // language; use snapshot() to hand the record on.
    WhisperFullParams whisperParams() const;
    // The general accessor: changes any field of the record. The language text stays the owned
    // one (change it through setLanguage), so the record never points at text nobody keeps.
    void update(const std::function<void(WhisperFullParams&)>& change);

    // The language the record names; nothing when its text is none of the known codes.
    std::optional<WhisperLanguage> language() const;
    void setLanguage(WhisperLanguage language);

    bool tokenTimestamps() const;
    void setTokenTimestamps(bool on);
    float timestampTokenThreshold() const;
    void setTimestampTokenThreshold(float threshold);
    float timestampTokenSumThreshold() const;
    void setTimestampTokenSumThreshold(float threshold);

private:
    mutable std::mutex mutex_;
    WhisperFullParams record_;
    std::shared_ptr<const std::string> language_;
};

}  // namespace whisper
