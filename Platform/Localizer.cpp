/*
 * Maps text keys to English wording. A constexpr array holds the pairs; a compile-time check
 * rejects a repeated key, and the first lookup copies the pairs into a hash map that later lookups
 * share. localized reads that map and falls back to the key it was given, while contains reports
 * whether there was an entry at all. The map is not changed once it is built, so lookups need no
 * lock. Placeholders and emphasis marks pass through untouched; nothing is filled in here.
 */
#include "Platform/Localizer.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace platform {

namespace {

// A pair of views rather than strings: the literals they point at last as long as the program, so
// an entry owns nothing and copying one is cheap. It is also what lets the array be constexpr and
// its keys be compared while compiling. The order of the two fields matters, since the table fills
// them by position: the first string of a row is the key, the second the wording.
struct Entry {
    // Compared byte for byte, so case and punctuation count: "help" has an entry and "Help" has
    // none. Some keys are whole English sentences, and there the apostrophe matters. The sentences
    // about data that couldn't be read carry the curly one, "The file couldn't be opened." the
    // straight one. A caller that uses the other form misses the entry, and because the key is
    // then shown as it is, the slip is hardly visible on screen. Change a key together with the
    // callers that pass it.
    std::string_view key;
    // Returned as written, so an edit has to keep what the wording carries besides its words:
    // placeholders such as %lld in "Lines in a title: %lld", the number and order of the %@ marks,
    // the paired asterisks in the hints and the trailing space of "File: ". Long texts are split
    // over adjacent literals, which the compiler joins without adding anything; the space before
    // the closing quote is what keeps "most" and "recordings." apart. Texts may repeat:
    // signIn_title and signIn_action both read "Sign in".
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

    // Accounts: field validation and the sign-in screen
    {"validation_emailNotValid", "Enter a valid e-mail address."},
    {"validation_passwordTooShortFormat", "The password must have at least %d characters."},
    {"validation_passwordTooLongFormat", "The password must have at most %d characters."},
    {"validation_passwordDifferent", "The passwords do not match."},
    {"signIn_title", "Sign in"},
    {"signIn_description", "Welcome back! Sign in to manage your plugins."},
    {"signIn_action", "Sign in"},
    {"signIn_questionText", "Don’t have an account?"},
    {"signIn_signUpButtonTitle", "Sign up"},
    {"signIn_forgotPasswordButtonTitle", "Forgot your password?"},
    {"signUp_email", "E-mail"},
    {"signUp_email_placeholder", "you@example.com"},
    {"signUp_password", "Password"},
    {"signUp_password_placeholder", "Your password"},

    // Titles settings of the edit-titles screen
    {"titles_settings_title", "Multiline titles"},
    {"titles_settings_words_in_line", "Words in a line"},
    {"titles_settings_lines_count", "Lines in a title: %lld"},
    {"titles_settings_hint_title", "Multiline titles"},
    {"titles_settings_hint_max_words_in_line",
     "**Words in a line** sets the most words one line of a title may hold. Lines break early where the speaker pauses."},
    {"titles_settings_hint_correct_timing",
     "Every title keeps the **timing of its words**, so it appears when its first word is spoken and leaves with its last."},
    {"titles_settings_hint_remaining_words",
     "**Lines in a title** sets how many lines one title shows; the remaining words move on to the next title."},
    {"titles_settings_hint_footnote",
     "Turning multiline titles off shows the captions as they were generated; your settings are kept."},

    {"common_reset", "Reset"},
    {"text_effects_face", "Face"},
    {"text_effects_outline", "Outline"},
    {"text_effects_glow", "Glow"},
    {"text_effects_drop_shadow", "Drop Shadow"},
    {"text_effects_color", "Color"},
    {"text_effects_opacity", "Opacity"},
    {"text_effects_blur", "Blur"},
    {"text_effects_width", "Width"},
    {"text_effects_radius", "Radius"},
    {"text_effects_distance", "Distance"},
    {"text_effects_angle", "Angle"},
    {"text_effects_start_color", "Start Color"},
    {"text_effects_end_color", "End Color"},
    {"text_effects_midpoint", "Midpoint"},
    {"text_effects_interpolation", "Interpolation"},
    {"text_preferences_text_background", "Text Background"},
    {"text_preferences_color", "Color"},

    // Help page, sort orders of the plugin lists, and the captions file reader's refusals
    {"help", "Help"},
    {"pluginFilter_newest", "Newest"},
    {"pluginFilter_oldest", "Oldest"},
    {"pluginFilter_aToZ", "A to Z"},
    {"pluginFilter_zToA", "Z to A"},
    {"The captions file \u201C%@\u201D could not be read: it is not a file.",
     "The captions file \u201C%@\u201D could not be read: it is not a file."},
    {"The captions file \u201C%@\u201D could not be read: it is larger than 64 MiB, too large for a captions file.",
     "The captions file \u201C%@\u201D could not be read: it is larger than 64 MiB, too large for a captions file."},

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
    {"common_uninstall", "Uninstall"},
    {"userLibrary_installTemplate", "Install"},
    {"videoPlayer_openInBrowser", "Watch in browser"},

    // Accounts: the sign-up and password-reset screens and their success alerts
    // The same text as the framework's "Ok": every alert confirms with one word, spelt one way.
    {"common_ok", "Ok"},
    {"signUp_title", "Create an account"},
    {"signUp_description", "Sign up to install plugins and keep them in your library."},
    {"signUp_repeatPassword", "Repeat password"},
    {"signUp_repeatPassword_placeholder", "Your password again"},
    {"signUp_create", "Create account"},
    {"signUp_questionText", "Already have an account?"},
    {"signUp_logInButtonTitle", "Sign in"},
    {"signUp_alert_title_activate", "Activate your account"},
    {"signUp_alert_text_activate", "We sent you an e-mail. Open the link in it to activate your account, then sign in."},
    {"forgotPassword_title", "Reset password"},
    {"forgotPassword_description", "Enter the e-mail address of your account and we will send you a link to reset your password."},
    {"forgotPassword_resetButtonTitle", "Send reset link"},
    {"forgotPassword_backToSignIn", "Back to sign in"},
    {"forgotPassword_successAlertTitle", "Check your e-mail"},
    {"forgotPassword_successAlertMessage", "If an account uses this address, a link to reset its password is on its way."},

    {"mainCatalog_showMore", "Show more"},
    {"mainCatalog_category", "Category"},
    {"common_open_fcp", "Open Loomcut"},
    {"common_captions_tool_not_started", "Loomcut could not be started."},
    {"videoPlayer_failed", "The video could not be played."},

    // Accounts: the profile screen and the sheets that edit the account
    {"common_edit", "Edit"},
    {"common_success", "Success"},
    {"editName_title", "Change name"},
    {"editName_yourName", "Your name"},
    {"editName_save", "Save changes"},
    {"editEmail_title", "Change e-mail"},
    {"editEmail_yourEmail", "New e-mail"},
    {"editEmail_successAlertText", "Your e-mail address was changed. Open the link we sent to the new address to confirm it."},
    {"editPassword_title", "Change password"},
    {"editPassword_oldPassword", "Current password"},
    {"editPassword_enterNewPassword", "New password"},
    {"editPassword_newPassword", "Your new password"},
    {"editPassword_successAlertText", "Your password was changed. Please sign in again with the new password."},
    {"profile_title", "Profile"},
    {"profile_logout", "Sign out"},
    {"profile_deleteAccount", "Delete account"},
    {"profile_deleteAccount_alertTitle", "Delete your account?"},
    {"profile_deleteAccount_alertDescription",
     "Your account and your library are deleted for good, and every installed plugin is removed from this computer."},

    // The captions tool's frame and its select-file screen.
    {"captions_title", "Captions"},
    {"captions_back_to_app", "Back to app"},
    {"captions_settings", "Settings"},
    {"captions_clear_cache", "Clear cache"},
    {"captions_alert_title", "Clear all cached files?"},
    {"captions_alert_cancel", "Cancel"},
    {"captions_alert_delete", "Delete"},
    {"select_file_title", "Select file"},
    {"select_file_description", "or drop an audio or video file here"},
    {"select_file_supported_formats", "MP3, WAV, M4A, AAC, MP4, MOV and other audio and video formats"},
    {"session_restore_title", "Continue where you left off?"},
    {"session_restore_continue", "Continue"},
    {"session_restore_start_new", "Start new"},
    {"restart_alert_title", "Restart required"},
    {"restart_alert_message", "The title templates are installed. Restart your video editor to use them."},

    {"text_preferences_section_title", "Text"},
    {"common_reset_all", "Reset all"},
    {"text_preferences_size", "Size"},
    {"text_preferences_font", "Font"},
    {"font_weight_hint_title", "Font and style"},
    {"font_weight_hint_description",
     "Rest the pointer on a family or a style to try it in the preview; click it to keep it."},
    {"text_preferences_alignment", "Alignment"},
    {"text_alignment_hint_title", "Alignment"},
    {"text_alignment_hint_description",
     "The first three place every line left, centred or right. The justified ones stretch each full line to "
     "the width of the title and differ only in where the last line sits."},
    {"text_preferences_line_spacing", "Line spacing"},
    {"line_spacing_hint_title", "Line spacing"},
    {"line_spacing_hint_description",
     "The extra space between the lines of one title. Turn on multi-line titles to set it."},
    {"text_preferences_tracking", "Tracking"},
    {"text_preferences_baseline", "Baseline"},
    {"text_preferences_position", "Position"},

    // Accounts: the header bar and the side bar
    {"headerBar_search", "Search"},
    {"headerBar_logIn", "Log in"},
    {"headerBar_signUp", "Sign up"},
    {"sideBar_mainCatalog", "Main catalog"},
    {"sideBar_myLibrary", "My library"},
    {"sideBar_information", "Information"},
    {"sideBar_help", "Help"},
    {"sideBar_helpNotSet", "No help page is set in this build."},

    // The plugin page
    {"pluginDetails_compatible", "Compatible with:"},
    {"pluginDetails_showMore", "Show more"},
    {"pluginDetails_captions_full_installed", "Included with Tessaloom: open it from Final Cut Pro."},
    {"text_preferences_open_in_fcp", "Open in Final Cut Pro"},
    {"pluginDetails_userGuide", "User guide"},
    {"pluginDetails_contactSupport", "Contact support"},
    {"pluginDetails_recommended", "Recommended"},

    {"userLibrary_deletePluginTitle", "Delete from your library?"},
    {"userLibrary_deletePluginDescription", "The template leaves your account and its installed files are removed from this computer."},

    {"text_preferences_screen_title", "Edit Titles"},
    {"text_preferences_title", "File:"},
    {"text_preferences_language", "Language"},
    {"text_preferences_regenerate_captions", "Regenerate captions"},
    {"common_restart", "Restart"},
    {"text_preferences_frame_rate", "Frame rate"},
    {"text_preferences_export_fcpxml", "Export FCPXML"},
    {"text_preferences_export_srt", "Export SRT"},
    {"text_preferences_start_new_generation", "Start new generation"},
    {"edit_titles_alert_reset_all_title", "Reset all text preferences?"},
    {"edit_titles_alert_reset_all_message", "This can't be undone."},
    {"subtitles_list_time_range", "%1->%2"},
    // The preview page's only route view shows this placeholder word.
    {"Some", "Some"},

    {"mainCatalog_title", "Final Cut Pro plugins"},
    {"mainCatalog_description", "Titles, effects and transitions, ready to drop on your timeline."},
    {"common_all", "All"},

    // The library screen, its cards and its banner
    {"userLibrary_title", "My library"},
    {"userLibrary_placeholderTitle", "Your library is empty"},
    {"userLibrary_placeholderDescription", "Templates you add from the catalog are kept here."},
    {"userLibrary_mainCatalog", "Go to the catalog"},
    {"userLibrary_authPlaceholderTitle", "Sign in to see your library"},
    {"userLibrary_authPlaceholderDescription", "Your templates are kept with your account, on every computer you use."},
    {"userLibrary_login", "Sign in"},
    {"userLibrary_dontHave", "Don't have an account?"},
    {"userLibrary_signUp", "Sign up"},
    {"userLibrary_banner", "Your Tessaloom library: install a template here and use it in Final Cut Pro."},

    {"information_title", "Information"},
    {"information_licenses", "Licences"},

    // The plugin type screen and the search results
    {"search_title", "Search results"},
    {"search_categories", "Categories"},
    {"search_plugins", "Plugins"},
    {"search_placeholderTitle", "Nothing found"},
    {"search_placeholderDescription", "No plugin or category has a name like that. Try another word."},
};

// Compares each pair of entries once and stops at the first match. The compiler evaluates it for
// the static_assert below, so it costs nothing at run time. The work grows with the square of the
// table: 300 entries would mean 300 * 299 / 2 = 44,850 comparisons, and 600 about four times as
// many. Compilers limit the steps of a constant evaluation, so a much larger table could reach
// that limit.
constexpr bool keysAreUnique() {
    // Taken from the array, whose bound comes from its initialiser, so adding or deleting a row
    // needs no number changed here. The same expression sizes the map in table().
    constexpr std::size_t count = std::size(englishTable);
    for (std::size_t i = 0; i < count; ++i) {
        // Starting after i leaves out the comparison of an entry with itself, which would always
        // match, and a second look at a pair already seen. With three entries the pairs are (0,1),
        // (0,2) and (1,2); for the last i, j starts at count and the inner loop does not run.
        for (std::size_t j = i + 1; j < count; ++j) {
            // string_view compares length and characters, not addresses, so two separate literals
            // with the same spelling count as equal. Only keys are looked at: "Ok" and "common_ok"
            // share the text "Ok" and both are accepted.
            if (englishTable[i].key == englishTable[j].key) {
                return false;
            }
        }
    }
    return true;
}
// Without this check a repeated key would go unnoticed: emplace in table() keeps the first entry
// and ignores a later one, so the wording further down would never be shown. With it, a second
// "common_ok" row stops the build, even when both rows carry the same text. The message does not
// name the key, so search the table for the keys added last.
static_assert(keysAreUnique(), "a key appears twice in the English table");

// Builds the map on the first call and returns the same one afterwards. The language makes the
// initialisation of a local static run once even when several threads arrive together; the others
// wait until it is finished. Since the array is a compile-time constant, a call made while other
// static objects are still being set up also finds its data ready. Callers get a const reference,
// so adding a key means adding a row to the array, not inserting at run time.
const std::unordered_map<std::string_view, std::string_view>& table() {
    // The lambda lets the map be filled while it is still a plain local and then become const. If
    // an allocation throws in here, the static stays uninitialised and the next call tries again.
    static const auto map = [] {
        std::unordered_map<std::string_view, std::string_view> result;
        // Makes room for the rows up front, so the inserts below cause no rehash. It affects speed
        // only; lookups give the same results without it.
        result.reserve(std::size(englishTable));
        for (const Entry& entry : englishTable) {
            // Copies the two views, not the characters. The map keeps pointing at the literals,
            // which is why a key built at run time could not be stored this way: its characters
            // could vanish while the map still refers to them.
            result.emplace(entry.key, entry.text);
        }
        return result;
    }();
    return map;
}

}  // namespace

// Returns the wording as a string of its own, so the caller may change it or keep it after the key
// is gone. "common_back" gives "Back"; a mistyped "common_bakc" gives "common_bakc", with no
// exception and no log entry. "titles_settings_lines_count" gives "Lines in a title: %lld" with
// the placeholder still in it. Look up the key before putting values into it: a sentence with a
// number already inserted no longer matches its entry.
std::string Localizer::localized(std::string_view key) {
    const auto& entries = table();
    // One find serves both the test and the value, where contains followed by a lookup would hash
    // the key twice. The view is looked up as it is, without building a string first.
    if (auto found = entries.find(key); found != entries.end()) {
        return std::string(found->second);
    }
    // Copying matters here: the view may point into a temporary of the caller, and the returned
    // string must not depend on it. For keys that are English sentences this fallback looks the
    // same as a hit; for names such as "signIn_title" the raw name would show on the screen.
    return std::string(key);
}

// Answers what the result of localized cannot. "Error" comes back as "Error" because the table
// says so, and "Help" comes back as "Help" because it is absent, the entry being "help"; comparing
// the result with the key would treat both alike. The first call builds the map just as localized
// does, so the two may be called in any order.
bool Localizer::contains(std::string_view key) { return table().contains(key); }

}  // namespace platform
