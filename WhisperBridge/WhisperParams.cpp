/*
 * Guards one parameter record with a mutex and keeps its raw `language` pointer aimed at the
 * string held in `language_`. setLanguage() swaps the string and the pointer together, update()
 * puts the pointer back after a caller's change, and snapshot() copies both, so the two stay in
 * step. The lock lasts for one call: two setters in a row can be seen half done by another thread,
 * while a single update() shows its changes all at once.
 */
#include "WhisperBridge/WhisperParams.h"

#include <string_view>

namespace whisper {

WhisperParams::WhisperParams(WhisperApi& api, WhisperSamplingStrategy strategy)
    : record_(api.fullDefaultParams(strategy)) {
    // Replaces the language pointer the defaults came with, so the record points at owned text
    // from the start.
    setLanguage(WhisperLanguage::auto_);
}

std::shared_ptr<WhisperParams> WhisperParams::defaultParams(WhisperApi& api) {
    static const std::shared_ptr<WhisperParams> shared = std::make_shared<WhisperParams>(api, WhisperSamplingStrategy::greedy);
    return shared;
}

WhisperParams::Snapshot WhisperParams::snapshot() const {
    std::lock_guard lock(mutex_);
    return Snapshot{record_, language_};
}

WhisperFullParams WhisperParams::whisperParams() const {
    std::lock_guard lock(mutex_);
    return record_;
}

// `change` runs with the mutex held, so it must not call back into this object. It works on a
// copy: if it throws, `record_` stays as it was.
void WhisperParams::update(const std::function<void(WhisperFullParams&)>& change) {
    std::lock_guard lock(mutex_);
    WhisperFullParams changed = record_;
    change(changed);
    changed.language = language_ ? language_->c_str() : nullptr;
    record_ = changed;
}

std::optional<WhisperLanguage> WhisperParams::language() const {
    std::lock_guard lock(mutex_);
    if (!record_.language) return std::nullopt;
    return whisperLanguage(std::string_view(record_.language));
}

void WhisperParams::setLanguage(WhisperLanguage language) {
    // The new text is made before the old one is let go, and a snapshot keeps its own reference, so
    // a run that copied the record still reads the text it copied.
    auto text = std::make_shared<const std::string>(rawValue(language));
    std::lock_guard lock(mutex_);
    language_ = std::move(text);
    record_.language = language_->c_str();
}

bool WhisperParams::tokenTimestamps() const {
    std::lock_guard lock(mutex_);
    return record_.token_timestamps;
}

void WhisperParams::setTokenTimestamps(bool on) {
    std::lock_guard lock(mutex_);
    record_.token_timestamps = on;
}

float WhisperParams::timestampTokenThreshold() const {
    std::lock_guard lock(mutex_);
    return record_.thold_pt;
}

void WhisperParams::setTimestampTokenThreshold(float threshold) {
    std::lock_guard lock(mutex_);
    record_.thold_pt = threshold;
}

float WhisperParams::timestampTokenSumThreshold() const {
    std::lock_guard lock(mutex_);
    return record_.thold_ptsum;
}

void WhisperParams::setTimestampTokenSumThreshold(float threshold) {
    std::lock_guard lock(mutex_);
    record_.thold_ptsum = threshold;
}

}  // namespace whisper
