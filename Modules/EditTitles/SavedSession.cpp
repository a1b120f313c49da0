/*
 * Keeps the edit-titles work between runs as one JSON record in the user defaults. On the way out,
 * make copies the form and the audio file into a record, and store encodes it through to_json. On
 * the way back, load decodes the record, checks that its audio file still exists and returns it
 * for EditTitlesForm::restore to apply. File paths travel as file URLs, escaped by fileURLString
 * and read back by pathFromFileURLString. A record that cannot be used is removed, but one the
 * store could not hand over just now is left alone.
 */
#include "Modules/EditTitles/SavedSession.h"

#include <new>
#include <system_error>

#include "BaseKit/JSONDecoder.h"
#include "BaseKit/JSONEncoder.h"
#include "BaseKit/StorageUnavailableError.h"
#include "BaseKit/URLComponents.h"
#include "Modules/Captions/Core/ColorString.h"
#include "Modules/Captions/Core/SubtitlesJSON.h"
#include "Modules/EditTitles/EditTitlesEnvironment.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/EditTitles/SavedEffectConversion.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {
namespace {

// EditTitlesForm::restore compares with exactly "ultraHD" and takes any other text as vertical, so
// the two have to change together.
std::string resolutionText(captions::Resolution resolution) {
    return resolution == captions::Resolution::ultraHD ? "ultraHD" : "verticalUltraHD";
}

// Bytes that may stand unescaped in the URL. The slash is among them so that separators stay
// readable; the percent sign is not, or a name containing "%41" would come back as "A". The bytes
// of non-ASCII characters fall outside the ranges and are escaped as well.
bool isUnreservedPathByte(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

// Returns -1 for a character that is no hex digit, which the caller must check before combining
// two digits.
int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

// A text that is no usable file URL throws, which ends the decoding of the whole session.
std::filesystem::path urlMember(const basekit::KeyedDecodingContainer& container, std::string_view key) {
    const auto text = container.decode<std::string>(key);
    auto path = pathFromFileURLString(text);
    if (!path) throw container.memberDecoder(key).corrupted("Not a file URL: " + text);
    return std::move(*path);
}

// A missing key and a null both mean no URL, but a text that is present and malformed still throws
// through urlMember.
std::optional<std::filesystem::path> optionalURLMember(const basekit::KeyedDecodingContainer& container,
                                                       std::string_view key) {
    if (!container.contains(key) || container.decodeNil(key)) return std::nullopt;
    return urlMember(container, key);
}

}  // namespace

std::string fileURLString(const std::filesystem::path& path) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    const std::string native = std::filesystem::absolute(path).lexically_normal().native();
    std::string url = "file://";
    for (const char character : native) {
        // A plain char may be signed. Without the cast, the byte 0xC3 could be negative, and
        // shifting it would index outside hexDigits.
        const auto byte = static_cast<unsigned char>(character);
        if (isUnreservedPathByte(byte)) {
            url += character;
        } else {
            url += '%';
            // The high four bits come first: a space, 0x20, becomes "%20".
            url += hexDigits[byte >> 4];
            url += hexDigits[byte & 0x0F];
        }
    }
    return url;
}

// Undoes fileURLString, and gives nothing for a text that does not name an absolute path on this
// machine.
std::optional<std::filesystem::path> pathFromFileURLString(std::string_view text) {
    const auto components = basekit::URLComponents::parse(text);
    if (!components || components->scheme() != std::optional<std::string>("file")) return std::nullopt;
    const auto& host = components->authority();
    if (host && !host->empty() && *host != "localhost") return std::nullopt;
    // fileURLString escapes "?" and "#" inside names, so a bare one starts a query or fragment and
    // is not part of a path.
    if (components->query() || components->fragment()) return std::nullopt;
    const std::string& encoded = components->path();
    if (encoded.empty() || encoded.front() != '/') return std::nullopt;
    std::string decoded;
    for (std::size_t index = 0; index < encoded.size(); ++index) {
        if (encoded[index] != '%') {
            decoded += encoded[index];
            continue;
        }
        // Both digits must lie inside the text. In "/a%4" the percent sign is at index 2 of 4
        // characters, and 2 + 2 reaches the end, so the text is refused.
        if (index + 2 >= encoded.size()) return std::nullopt;
        const int high = hexValue(encoded[index + 1]);
        const int low = hexValue(encoded[index + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // "%41" gives 4 and 1, so 4 * 16 + 1 = 65, the letter A.
        decoded += static_cast<char>((high << 4) | low);
        // Stops on the second digit; the loop's own increment then moves past it.
        index += 2;
    }
    // A NUL cannot be part of a file name; a path cut short there would name another file.
    if (decoded.find('\0') != std::string::npos) return std::nullopt;
    return std::filesystem::path(decoded);
}

// Copies values as they are, without limiting them, since restore does that on the way back. The
// original cues, the available font weights, the alert, the start-over count and the first-time
// flag are not part of the record.
SavedSession SavedSession::make(const EditTitlesForm& form, const AudioFile& file) {
    SavedSession session;
    session.selectedFileName = file.name;
    session.selectedFileURL = file.url;
    session.subtitles = form.subtitles;
    session.modifiedSubtitles = form.modifiedSubtitles;
    session.subtitlesURL = form.subtitlesURL;
    session.modifiedSubtitlesURL = form.modifiedSubtitlesURL;
    session.selectedCuePosition = form.selectedCuePosition;
    session.selectedResolution = resolutionText(form.selectedResolution);
    // Choices and colours are saved as text, which restore parses again.
    session.preferredFrameRate = std::string(captions::rawValue(form.preferredFrameRate));
    session.fontSize = form.fontSize;
    session.fontFamily = form.fontFamily;
    session.fontWeight = form.fontWeight;
    session.textColorRGBA = captions::rgbaStringOrWhite(form.textColor);
    session.textAlignment = std::string(captions::rawValue(form.textAlignment));
    session.verticalAlignment = std::string(captions::rawValue(form.verticalAlignment));
    session.lineSpacing = form.lineSpacing;
    session.tracking = form.tracking;
    session.kerning = form.kerning;
    session.baseline = form.baseline;
    session.positionX = form.position.x;
    session.positionY = form.position.y;
    session.positionZ = form.position.z;
    session.isMultilineEnabled = form.isMultilineEnabled;
    session.maximumWordsInLine = form.maximumWordsInLine;
    session.multilineValue = form.multilineValue;
    session.isTextBackgroundEnabled = form.isTextBackgroundEnabled;
    session.textBackgroundColorRGBA = captions::rgbaStringOrWhite(form.textBackgroundColor);
    session.textBackgroundWidth = form.textBackgroundWidth;
    session.textBackgroundHeight = form.textBackgroundHeight;
    session.textBackgroundCornerRadius = form.textBackgroundCornerRadius;
    session.outlineEffect = savedFromEffect(form.outlineEffect);
    session.faceEffect = savedFromEffect(form.faceEffect);
    session.glowEffect = savedFromEffect(form.glowEffect);
    session.dropShadowEffect = savedFromEffect(form.dropShadowEffect);
    return session;
}

// Reads the keys to_json writes, so a change to one needs the same change in the other. The two
// cue sets and their URLs go through the optional readers because to_json leaves those keys out
// when there is no value.
SavedSession SavedSession::decode(const basekit::Decoder& decoder) {
    const auto c = decoder.container();
    SavedSession session;
    session.selectedFileName = c.decode<std::string>("selectedFileName");
    session.selectedFileURL = urlMember(c, "selectedFileURL");
    session.subtitles = c.decodeIfPresent<captions::Subtitles>("subtitles");
    session.modifiedSubtitles = c.decodeIfPresent<captions::Subtitles>("modifiedSubtitles");
    session.subtitlesURL = optionalURLMember(c, "subtitlesURL");
    session.modifiedSubtitlesURL = optionalURLMember(c, "modifiedSubtitlesURL");
    // Taken as stored; restore limits it to the cues that are shown.
    session.selectedCuePosition = c.decode<std::int64_t>("selectedCuePosition");
    // Kept as text here, so an unknown word does not fail the decoding and restore can choose a
    // fallback.
    session.selectedResolution = c.decode<std::string>("selectedResolution");
    session.preferredFrameRate = c.decode<std::string>("preferredFrameRate");
    session.fontSize = c.decode<double>("fontSize");
    session.fontFamily = c.decode<std::string>("fontFamily");
    session.fontWeight = c.decode<std::string>("fontWeight");
    session.textColorRGBA = c.decode<std::string>("textColorRGBA");
    session.textAlignment = c.decode<std::string>("textAlignment");
    session.verticalAlignment = c.decode<std::string>("verticalAlignment");
    session.lineSpacing = c.decode<double>("lineSpacing");
    session.tracking = c.decode<double>("tracking");
    session.kerning = c.decode<double>("kerning");
    session.baseline = c.decode<double>("baseline");
    session.positionX = c.decode<double>("positionX");
    session.positionY = c.decode<double>("positionY");
    session.positionZ = c.decode<double>("positionZ");
    session.isMultilineEnabled = c.decode<bool>("isMultilineEnabled");
    session.maximumWordsInLine = c.decode<double>("maximumWordsInLine");
    session.multilineValue = c.decode<double>("multilineValue");
    session.isTextBackgroundEnabled = c.decode<bool>("isTextBackgroundEnabled");
    session.textBackgroundColorRGBA = c.decode<std::string>("textBackgroundColorRGBA");
    session.textBackgroundWidth = c.decode<double>("textBackgroundWidth");
    session.textBackgroundHeight = c.decode<double>("textBackgroundHeight");
    session.textBackgroundCornerRadius = c.decode<double>("textBackgroundCornerRadius");
    session.outlineEffect = c.decode<SavedOutlineEffect>("outlineEffect");
    session.faceEffect = c.decode<SavedFaceEffect>("faceEffect");
    session.glowEffect = c.decode<SavedGlowEffect>("glowEffect");
    session.dropShadowEffect = c.decode<SavedDropShadowEffect>("dropShadowEffect");
    return session;
}

void to_json(nlohmann::ordered_json& json, const SavedSession& session) {
    json = nlohmann::ordered_json::object();
    json["selectedFileName"] = session.selectedFileName;
    json["selectedFileURL"] = fileURLString(session.selectedFileURL);
    // An empty optional writes no key at all instead of a null.
    if (session.subtitles) json["subtitles"] = *session.subtitles;
    if (session.modifiedSubtitles) json["modifiedSubtitles"] = *session.modifiedSubtitles;
    if (session.subtitlesURL) json["subtitlesURL"] = fileURLString(*session.subtitlesURL);
    if (session.modifiedSubtitlesURL) json["modifiedSubtitlesURL"] = fileURLString(*session.modifiedSubtitlesURL);
    json["selectedCuePosition"] = session.selectedCuePosition;
    json["selectedResolution"] = session.selectedResolution;
    json["preferredFrameRate"] = session.preferredFrameRate;
    json["fontSize"] = session.fontSize;
    json["fontFamily"] = session.fontFamily;
    json["fontWeight"] = session.fontWeight;
    json["textColorRGBA"] = session.textColorRGBA;
    json["textAlignment"] = session.textAlignment;
    json["verticalAlignment"] = session.verticalAlignment;
    json["lineSpacing"] = session.lineSpacing;
    json["tracking"] = session.tracking;
    json["kerning"] = session.kerning;
    json["baseline"] = session.baseline;
    json["positionX"] = session.positionX;
    json["positionY"] = session.positionY;
    json["positionZ"] = session.positionZ;
    json["isMultilineEnabled"] = session.isMultilineEnabled;
    json["maximumWordsInLine"] = session.maximumWordsInLine;
    json["multilineValue"] = session.multilineValue;
    json["isTextBackgroundEnabled"] = session.isTextBackgroundEnabled;
    json["textBackgroundColorRGBA"] = session.textBackgroundColorRGBA;
    json["textBackgroundWidth"] = session.textBackgroundWidth;
    json["textBackgroundHeight"] = session.textBackgroundHeight;
    json["textBackgroundCornerRadius"] = session.textBackgroundCornerRadius;
    json["outlineEffect"] = session.outlineEffect;
    json["faceEffect"] = session.faceEffect;
    json["glowEffect"] = session.glowEffect;
    json["dropShadowEffect"] = session.dropShadowEffect;
}

// Gives nothing when there is no record, when the store cannot answer, or when the record is
// unusable. Only the last case removes it.
std::optional<SavedSession> SavedSession::load(basekit::UserDefaults& defaults) {
    const std::string key(storageKey);
    std::optional<basekit::Bytes> stored;
    try {
        stored = defaults.data(key);
    } catch (const basekit::StorageUnavailableError&) {
        return std::nullopt;  // the store could not answer: the session may still be fine
    }
    if (!stored) return std::nullopt;
    std::optional<SavedSession> session;
    try {
        session = basekit::JSONDecoder().decode<SavedSession>(*stored);
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the record. Passing the exception on skips the
        // removal below, which any other decoding failure leads to.
        throw;
    } catch (...) {
    }
    std::error_code error;
    // The error_code overload reports a failed check as false instead of throwing, so it counts as
    // a missing file.
    if (session && !std::filesystem::exists(session->selectedFileURL, error)) session.reset();
    // A missing record has already returned above, so an empty session here means one that could
    // not be decoded or whose audio file was not found. Removing it keeps the next load from
    // meeting it again.
    if (!session) {
        try {
            // If the store refuses the removal, the caller still gets no session and the next load
            // tries again.
            defaults.removeObject(key);
        } catch (const basekit::StorageUnavailableError&) {
        }
    }
    return session;
}

std::optional<SavedSession> SavedSession::load() {
    // Without standard defaults there is nothing to load from, so the result is the same as for no
    // record.
    const auto defaults = standardDefaults();
    return defaults ? load(*defaults) : std::nullopt;
}

// The catch-all is what makes noexcept hold: an exception that got out would end the program.
// Callers learn of a failure only from the false result.
bool SavedSession::store(const SavedSession& session, basekit::UserDefaults& defaults) noexcept {
    try {
        // Encoding finishes before the store is touched, so a session that cannot be encoded never
        // replaces the earlier one.
        const auto bytes = basekit::JSONEncoder::encode(session);
        defaults.setData(bytes, std::string(storageKey));
        return true;
    } catch (...) {
        // An unencodable session or a refused write: the earlier session stays as it was.
        return false;
    }
}

std::shared_ptr<basekit::UserDefaults> SavedSession::standardDefaults() {
    return EditTitlesEnvironment::shared().standardDefaults;
}

// Gives the number of cues instead of their text to keep the line short; "nil" means no set, which
// differs from a set with "0 cues".
std::string SavedSession::description() const {
    return unaflow::RecordDescription("SavedSession")
        .field("selectedFileName", selectedFileName)
        .field("selectedFileURL", selectedFileURL)
        .field("subtitles", subtitles ? std::to_string(subtitles->cues.size()) + " cues" : std::string("nil"))
        .field("modifiedSubtitles",
               modifiedSubtitles ? std::to_string(modifiedSubtitles->cues.size()) + " cues" : std::string("nil"))
        .field("selectedCuePosition", selectedCuePosition)
        .field("fontFamily", fontFamily)
        .field("fontSize", fontSize)
        .str();
}

}  // namespace tessaloom
