#include "Modules/Captions/Core/FCPXMLDocument.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <unordered_set>

#include "BaseKit/StringFormat.h"
#include "BaseKit/DecimalText.h"
#include "Modules/Captions/Core/FCPXMLConverterError.h"
#include "Modules/Captions/Core/FCPXMLParams.h"
#include "Modules/Captions/Core/FCPXMLText.h"
#include "Modules/Captions/Core/MotionTemplate.h"
#include "Modules/Captions/Core/fcpxmlTextBackgroundParams.h"
#include "Platform/Localizer.h"

namespace captions {

namespace {

// Every document carries the same event identifier and modification date; only the project is new.
constexpr std::string_view eventUID = "74B18E07-2E78-467B-8081-3558743FED95";
constexpr std::string_view projectModDate = "2024-07-11 16:03:22 +0300";

constexpr std::size_t maximumAlignedLines = 10;

std::string integerText(std::int64_t value) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// The frame of a cue time, with the cue named in the error.
std::int64_t cueFrame(FPSOption frameRate, const Subtitles::Cue& cue, double seconds) {
    std::int64_t frames = 0;
    try {
        frames = frameCount(frameRate, seconds);
    } catch (const FCPXMLConverterError&) {
        throw FCPXMLConverterError::invalidContent(basekit::format(
            platform::Localizer::localized(
                "The titles could not be written: the time %@ s of cue %@ cannot be expressed at %@."),
            basekit::shortestDecimalText(seconds), integerText(cue.position), std::string(rawValue(frameRate))));
    }
    if (frames < 0) {
        throw FCPXMLConverterError::invalidContent(
            basekit::format(platform::Localizer::localized(
                                "The titles could not be written: cue %@ has a time before the start (%@ s)."),
                            integerText(cue.position), basekit::shortestDecimalText(seconds)));
    }
    return frames;
}

// What every title of one document shares, built once: the style is the same for all of them and
// only the alignment params depend on each text's number of lines.
class TitleWriter {
public:
    TitleWriter(const TextStyle& style, FPSOption frameRate) : style_(style), frameRate_(frameRate) {
        appendFCPXMLParam(leading_, "Position", "9999/999166631/999166633/1/100/101",
                        basekit::shortestDecimalText(style.position.x) + ' ' + basekit::shortestDecimalText(style.position.y) + ' ' +
                            basekit::shortestDecimalText(style.position.z));
        appendFCPXMLParam(leading_, "Tracking", "9999/999166631/999166633/5/999166635/81/79",
                        basekit::shortestDecimalText(style.tracking / 100));

        middle_ = "\n";
        if (style.isTextBackgroundEnabled) middle_ += fcpxmlTextBackgroundParams(style);
        middle_ += '\n';
        middle_ += fcpxmlEffectParams(style);
        middle_ += "\n<text>\n";

        definition_ = "<text-style font=\"" + fcpxmlEscaped(style.font) + "\" fontSize=\"" +
                      basekit::shortestDecimalText(style.fontSize) + "\" fontFace=\"" + fcpxmlEscaped(style.fontFace) +
                      "\" fontColor=\"" + fcpxmlEscaped(style.fontColor) + '"' + fcpxmlTextStyleAttributes(style) +
                      "/>\n";
    }

    void append(std::string& out, const Subtitles::Cue& cue, std::string_view styleIdentifier) {
        const std::int64_t startFrames = cueFrame(frameRate_, cue, cue.startTime.timeInSeconds);
        const std::int64_t endFrames = cueFrame(frameRate_, cue, cue.endTime.timeInSeconds);
        // A cue shorter than a frame, or ending before it starts, still shows for one frame.
        const std::int64_t durationFrames = std::max<std::int64_t>(1, endFrames - startFrames);

        out += "<title lane=\"1\" offset=\"";
        out += frameDuration(frameRate_, startFrames);
        out += "\" ref=\"r2\" name=\"Subtitles ";
        out += integerText(cue.position);
        out += "\" start=\"0s\" duration=\"";
        out += frameDuration(frameRate_, durationFrames);
        out += "\">\n";
        out += leading_;
        out += alignmentParams(fcpxmlLineCount(cue.text));
        out += middle_;
        out += "<text-style ref=\"";
        out += styleIdentifier;
        out += "\">";
        out += fcpxmlEscaped(cue.text);
        out += "</text-style>\n</text>\n<text-style-def id=\"";
        out += styleIdentifier;
        out += "\">\n";
        out += definition_;
        out += "</text-style-def>\n</title>";
    }

    // About the bytes append() writes for `cue`: exact but for the escapes in its text and the digits
    // of its times, so that a whole document is built in one allocation.
    std::size_t estimatedSize(const Subtitles::Cue& cue) {
        constexpr std::size_t tagsAndTimes = 320;
        return tagsAndTimes + leading_.size() + alignmentParams(fcpxmlLineCount(cue.text)).size() + middle_.size() +
               definition_.size() + cue.text.size() + cue.text.size() / 8;
    }

private:
    const std::string& alignmentParams(std::size_t lineCount) {
        const std::size_t lines = std::min(lineCount, maximumAlignedLines);
        std::string& cached = alignmentByLines_[lines];
        if (!alignmentKnown_[lines]) {
            cached = fcpxmlAlignmentParams(style_.alignment, lines, style_.lineSpacing);
            alignmentKnown_[lines] = true;
        }
        return cached;
    }

    const TextStyle& style_;
    FPSOption frameRate_;
    std::string leading_;     // Position and Tracking
    std::string middle_;      // the empty line, the box params or another empty line, the effects, "<text>"
    std::string definition_;  // the text-style element of the definition
    std::array<std::string, maximumAlignedLines + 1> alignmentByLines_{};
    std::array<bool, maximumAlignedLines + 1> alignmentKnown_{};
};

}  // namespace

std::vector<std::string> fcpxmlStyleIdentifiers(const std::vector<Subtitles::Cue>& cues) {
    std::unordered_set<std::int64_t> seen;
    seen.reserve(cues.size());
    bool unique = true;
    for (const Subtitles::Cue& cue : cues) {
        if (!seen.insert(cue.position).second) {
            unique = false;
            break;
        }
    }
    std::vector<std::string> identifiers;
    identifiers.reserve(cues.size());
    for (std::size_t place = 0; place < cues.size(); ++place) {
        identifiers.push_back("ts" + (unique ? integerText(cues[place].position)
                                             : integerText(static_cast<std::int64_t>(place) + 1)));
    }
    return identifiers;
}

namespace {

// A long document is tens of megabytes that the allocator maps fresh for every export; touching them
// page by page as the text is appended costs one fault per 4 KiB page, which on a virtual machine
// is many times the cost of the writing itself. The reserved pages are asked for as huge pages and
// populated in one system call instead. Both are hints: where the kernel knows neither, the text
// is written as before.
void prefaulted(std::string& out) {
    constexpr std::size_t worthIt = std::size_t{4} << 20;
    if (out.capacity() < worthIt) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(out.data()) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(out.data()) + out.capacity()) / page * page;
    if (end <= begin) return;
    void* const start = reinterpret_cast<void*>(begin);
    ::madvise(start, end - begin, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    ::madvise(start, end - begin, MADV_POPULATE_WRITE);
#endif
}

}  // namespace

std::string makeFCPXMLTitle(const Subtitles::Cue& cue, const TextStyle& style, FPSOption frameRate,
                            std::string_view styleIdentifier) {
    std::string out;
    TitleWriter(style, frameRate).append(out, cue, styleIdentifier);
    return out;
}

std::string makeFCPXMLTitle(const Subtitles::Cue& cue, const TextStyle& style, FPSOption frameRate) {
    return makeFCPXMLTitle(cue, style, frameRate, "ts" + integerText(cue.position));
}

std::string makeFCPXMLDocument(const std::vector<Subtitles::Cue>& cues, std::string_view name, FPSOption frameRate,
                               bool isVertical, const TextStyle& style) {
    return makeFCPXMLDocument(cues, name, frameRate, isVertical, style, FCPXMLEnvironment::current());
}

std::string makeFCPXMLDocument(const std::vector<Subtitles::Cue>& cues, std::string_view name, FPSOption frameRate,
                               bool isVertical, const TextStyle& style, const FCPXMLEnvironment& environment) {
    // The last cue of the array decides, not the one that ends last.
    const std::int64_t sequenceFrames =
        cues.empty() ? frameCount(frameRate, 1.0) : cueFrame(frameRate, cues.back(), cues.back().endTime.timeInSeconds);
    const std::string sequenceDuration = frameDuration(frameRate, sequenceFrames);
    const std::string escapedName = fcpxmlEscaped(name);
    const MotionTemplate chosen = motionTemplate(style);
    const auto source = motionTemplateSourceURL(style, isAnyEffectEnabled(style), environment.userName);

    const std::vector<std::string> identifiers = fcpxmlStyleIdentifiers(cues);
    TitleWriter writer(style, frameRate);
    std::size_t expectedSize = 2048 + escapedName.size() * 2;
    for (const Subtitles::Cue& cue : cues) expectedSize += writer.estimatedSize(cue);

    std::string out;
    out.reserve(expectedSize);
    prefaulted(out);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE fcpxml>\n\n<fcpxml version=\"1.10\">\n<resources>\n";
    out += "<format id=\"r1\" name=\"FFVideoFormat1080p";
    out += caseName(frameRate);
    out += "\" frameDuration=\"";
    out += frameDuration(frameRate, 1);
    out += isVertical ? "\" width=\"2160.0\" height=\"3840.0\"" : "\" width=\"3840.0\" height=\"2160.0\"";
    out += " colorSpace=\"1-1-1 (Rec. 709)\"/>\n";
    out += "<effect id=\"r2\" name=\"";
    out += motionTemplateName(chosen);
    out += "\" uid=\"";
    out += motionTemplateUID(chosen);
    out += '"';
    if (source) {
        out += " src=\"";
        out += *source;
        out += '"';
    }
    out += "/>\n</resources>\n<library>\n";
    out += "<event name=\"";
    out += escapedName;
    out += "\" uid=\"";
    out += eventUID;
    out += "\">\n<project name=\"";
    out += escapedName;
    out += " Project\" uid=\"";
    out += fcpxmlEscaped(environment.projectUID);
    out += "\" modDate=\"";
    out += projectModDate;
    out += "\">\n<sequence format=\"r1\" duration=\"";
    out += sequenceDuration;
    out += "\" tcStart=\"0s\" audioLayout=\"stereo\" audioRate=\"48k\">\n<spine>\n";
    out += "<gap name=\"Gap\" offset=\"0s\" duration=\"";
    out += sequenceDuration;
    out += "\">";

    for (std::size_t i = 0; i < cues.size(); ++i) writer.append(out, cues[i], identifiers[i]);

    out += "</gap>\n</spine>\n</sequence>\n</project>\n</event>\n";
    out += "<smart-collection name=\"Projects\" match=\"all\">\n"
           "<match-clip rule=\"is\" type=\"project\"/>\n"
           "</smart-collection>\n"
           "<smart-collection name=\"All Video\" match=\"any\">\n"
           "<match-media rule=\"is\" type=\"videoOnly\"/>\n"
           "<match-media rule=\"is\" type=\"videoWithAudio\"/>\n"
           "</smart-collection>\n"
           "<smart-collection name=\"Audio Only\" match=\"all\">\n"
           "<match-media rule=\"is\" type=\"audioOnly\"/>\n"
           "</smart-collection>\n"
           "<smart-collection name=\"Stills\" match=\"all\">\n"
           "<match-media rule=\"is\" type=\"stills\"/>\n"
           "</smart-collection>\n"
           "<smart-collection name=\"Favorites\" match=\"all\">\n"
           "<match-ratings value=\"favorites\"/>\n"
           "</smart-collection>\n"
           "</library>\n</fcpxml>";
    return out;
}

}  // namespace captions
