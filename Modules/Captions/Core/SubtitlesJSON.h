#pragma once

#include <nlohmann/json_fwd.hpp>

#include "Modules/Captions/Core/SubtitleToken.h"
#include "Modules/Captions/Core/Subtitles.h"

namespace captions {

// The JSON form of the cue model, used wherever it is persisted or embedded (the saved editing
// session). Every type is an object whose keys are exactly its field names, written in field order
// (hence ordered_json). Reading is strict: a missing key, a value of the wrong kind, a negative or
// fractional count, a negative timeInSeconds or a number outside a Float's range fails the whole
// value with nlohmann's exceptions (out_of_range for a missing key, type_error otherwise); unknown
// keys are ignored.
//
// Writing never fails on text: ill-formed UTF-8 (a token can hold part of a character) is written as
// U+FFFD. JSON has no infinities or NaN, so a Float field that holds one is written as the nearest
// finite value (NaN as 0) rather than as a null that could never be read back; a time whose
// timeInSeconds is negative or not finite (which breaks the model's invariant) is written with the
// value its fields give. Writing never throws.
void to_json(nlohmann::ordered_json& json, const SubtitleToken& token);
void from_json(const nlohmann::ordered_json& json, SubtitleToken& token);

void to_json(nlohmann::ordered_json& json, const Subtitles::Time& time);
void from_json(const nlohmann::ordered_json& json, Subtitles::Time& time);

void to_json(nlohmann::ordered_json& json, const Subtitles::Cue& cue);
void from_json(const nlohmann::ordered_json& json, Subtitles::Cue& cue);

void to_json(nlohmann::ordered_json& json, const Subtitles& subtitles);
void from_json(const nlohmann::ordered_json& json, Subtitles& subtitles);

}  // namespace captions
