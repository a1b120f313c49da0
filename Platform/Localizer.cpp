#include "Platform/Localizer.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace platform {

namespace {

struct Entry {
    std::string_view key;
    std::string_view text;
};

// The English texts of the application. Add a key here when a screen starts using it; a key left
// out shows as itself. Format texts keep the placeholders of the key ("%lld").
constexpr Entry englishTable[] = {
    // Alerts
    {"Error", "Error"},
    {"Success", "Success"},
    {"Incorrect input", "Incorrect input"},
    {"Ok", "Ok"},
    {"Some error occurred. Please try again later", "Some error occurred. Please try again later"},

    // Shared controls
    {"common_back", "Back"},
    {"common_close", "Close"},
    {"common_continue", "Continue"},
    {"common_cancel", "Cancel"},
    {"common_delete", "Delete"},
    {"validation_blank", "This field cannot be empty."},
    {"%lld", "%lld"},

    // Texts of the system's own errors, worded as the user knows them
    {"The data couldn\u2019t be read because it is missing.", "The data couldn\u2019t be read because it is missing."},
    {"The data couldn\u2019t be read because it isn\u2019t in the correct format.",
     "The data couldn\u2019t be read because it isn\u2019t in the correct format."},
    {"The data couldn\u2019t be written because it isn\u2019t in the correct format.",
     "The data couldn\u2019t be written because it isn\u2019t in the correct format."},
    {"The operation couldn\u2019t be completed. (%@ error %ld.)",
     "The operation couldn\u2019t be completed. (%@ error %ld.)"},
    {"An unknown error occurred.", "An unknown error occurred."},
    {"unsupported URL", "unsupported URL"},
    {"A server with the specified hostname could not be found.",
     "A server with the specified hostname could not be found."},
    {"Could not connect to the server.", "Could not connect to the server."},
    {"The request timed out.", "The request timed out."},
    {"The network connection was lost.", "The network connection was lost."},
    {"An SSL error has occurred and a secure connection to the server cannot be made.",
     "An SSL error has occurred and a secure connection to the server cannot be made."},
    {"too many HTTP redirects", "too many HTTP redirects"},
    {"The server returned a bad response.", "The server returned a bad response."},
    {"The file couldn't be opened.", "The file couldn't be opened."},
    {"The file couldn't be saved.", "The file couldn't be saved."},
    {"The saved data can't be reached right now.", "The saved data can't be reached right now."},

    // Captions export
    {"The titles could not be written: %@ frames at %@ are too long for an FCPXML time.",
     "The titles could not be written: %@ frames at %@ are too long for an FCPXML time."},
    {"The titles could not be written: the time %@ s cannot be expressed in frames at %@.",
     "The titles could not be written: the time %@ s cannot be expressed in frames at %@."},
    {"The titles could not be written: the time %@ s of cue %@ cannot be expressed at %@.",
     "The titles could not be written: the time %@ s of cue %@ cannot be expressed at %@."},
    {"The titles could not be written: cue %@ has a time before the start (%@ s).",
     "The titles could not be written: cue %@ has a time before the start (%@ s)."},
    {"common_fcp_not_found", "Final Cut Pro was not found on this computer."},
    {"resource exceeds maximum size", "The file to download is larger than allowed."},
    {"text_preferences_save_srt_file", "Save SRT File"},

    // Captions generation: models and languages
    {"generate_captions_model_large", "Large"},
    {"generate_captions_model_medium", "Medium"},
    {"generate_captions_model_small", "Small"},
    {"generate_captions_model_base", "Base"},
    {"generate_captions_model_tiny", "Tiny"},
    {"generate_captions_model_regular", "Regular"},
    {"generate_captions_model_fast", "Fast"},
    {"generate_captions_language_en", "English"},
    {"generate_captions_language_es", "Spanish"},
    {"generate_captions_language_fr", "French"},
    {"generate_captions_language_de", "German"},
    {"generate_captions_language_it", "Italian"},
    {"generate_captions_language_pt", "Portuguese"},
    {"generate_captions_language_nl", "Dutch"},
    {"generate_captions_language_hi", "Hindi"},
    {"generate_captions_language_ja", "Japanese"},
    {"generate_captions_language_zh", "Chinese"},
    {"generate_captions_language_fi", "Finnish"},
    {"generate_captions_language_ko", "Korean"},
    {"generate_captions_language_pl", "Polish"},
    {"generate_captions_language_ru", "Russian"},
    {"generate_captions_language_tr", "Turkish"},
    {"generate_captions_language_uk", "Ukrainian"},
    {"generate_captions_language_vi", "Vietnamese"},

    // Menus and the side bar
    {"Check for Updates\u2026", "Check for Updates\u2026"},
    {"sideBar_titles", "Titles"},
    {"sideBar_effects", "Effects"},
    {"sideBar_transactions", "Transitions"},

    // Captions generation: the generate screen, its setup and its progress views
    {"generate_captions_title", "Generate Captions"},
    {"generate_captions_file_name", "File: "},
    {"generate_captions_processing_audio", "Processing audio…"},
    {"generate_captions_generating", "Generating captions…"},
    {"generate_captions_preparing_model", "Preparing the model…"},
    {"generate_captions_downloading_model", "Downloading the %@ model…"},
    {"generate_captions_downloading_encoder", "Downloading the %@ encoder…"},
    {"generate_captions_elapsed_time", "Elapsed time: %@"},
    {"generate_captions_local", "On this computer"},
    {"generate_captions_cloud", "In the cloud"},
    {"generate_captions_choose_type", "Processing"},
    {"generate_captions_choose_model", "Model"},
    {"generate_captions_choose_language", "Language"},
    {"generate_captions_setup_view_large_file_label",
     "This is a large file: preparing it and generating its captions may take a while."},
    {"local_model_hint_title", "On-device models"},
    {"local_model_hint_description",
     "Larger models recognise speech more accurately but take longer and download more. **Small** suits most "
     "recordings."},
    {"remote_model_hint_title", "Cloud models"},
    {"remote_model_hint_description",
     "**Regular** is quick and inexpensive; **Fast** uses the most accurate model. Choose the spoken language "
     "below."},
    {"generation_type_hint_title", "How to generate captions"},
    {"generation_type_hint_local_title", "On this computer"},
    {"generation_type_hint_local_description",
     "The recording never leaves your computer. The speech model is downloaded once; long recordings take a "
     "while."},
    {"generation_type_hint_cloud_title", "In the cloud"},
    {"generation_type_hint_cloud_description",
     "The audio is uploaded and transcribed by a remote service. Fast for long recordings; needs a connection "
     "and a signed-in account."},
    {"generation_type_hint_description", "You can switch between the two for every file. *Some formats* can "
     "only be transcribed on this computer."},
};

constexpr bool keysAreUnique() {
    constexpr std::size_t count = std::size(englishTable);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            if (englishTable[i].key == englishTable[j].key) {
                return false;
            }
        }
    }
    return true;
}
static_assert(keysAreUnique(), "a key appears twice in the English table");

const std::unordered_map<std::string_view, std::string_view>& table() {
    static const auto map = [] {
        std::unordered_map<std::string_view, std::string_view> result;
        result.reserve(std::size(englishTable));
        for (const Entry& entry : englishTable) {
            result.emplace(entry.key, entry.text);
        }
        return result;
    }();
    return map;
}

}  // namespace

std::string Localizer::localized(std::string_view key) {
    const auto& entries = table();
    if (auto found = entries.find(key); found != entries.end()) {
        return std::string(found->second);
    }
    return std::string(key);
}

bool Localizer::contains(std::string_view key) { return table().contains(key); }

}  // namespace platform
