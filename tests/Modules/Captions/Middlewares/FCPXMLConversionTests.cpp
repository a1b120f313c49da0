/*
 * Tests the path from an SRT file on disk to an FCPXML document and on to the place the user
 * chose, plus the flow state that marks a running conversion. convertSRTToFCPXML reads the file,
 * applies the form's settings and writes under the application support folder;
 * exportFCPXMLDocument then moves that document to its target, while exportedSRTText and
 * writeExportedText do the same job for plain captions. The fixture redirects the platform paths
 * into a temporary folder for each test, so documents can be counted and names start without
 * collisions. Failures must leave earlier files untouched and write nothing new.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BaseKit/UnicodeText.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/Captions/Core/ColorString.h"
#include "Modules/Captions/Core/FCPXMLConverterError.h"
#include "Modules/Captions/Core/SubtitlesCodingError.h"
#include "Modules/Captions/Middlewares/FCPXMLConversion.h"
#include "Modules/Captions/Middlewares/FCPXMLConvertionFlow.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Platform/PlatformPaths.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/store/AnyAction.h"
#include "tests/Modules/EditTitles/EditTitlesTestSupport.h"
#include "tests/support/DiskFullAfter.h"
#include "tests/support/FCPXMLValidation.h"
#include "tests/support/TemporaryDirectory.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;

// Reads raw bytes: binary mode and the stream-buffer iterators keep line breaks and blanks as they
// are. A file that cannot be opened gives an empty string, not an error.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// next line reads the file. An existing file is replaced.
void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The first cue holds a backslash followed by the letter n, two characters that stand for an
// escaped line break; the other breaks are real.
const std::string twoCues =
    "1\n00:00:01,000 --> 00:00:02,500\nFirst line\\nsecond line\n\n"
    "2\n00:00:03,000 --> 00:00:04,000\nPlain\n";

// GoogleTest creates a new fixture object for each test, so root_ and everything below it are
// fresh each time. TearDown lifts the redirection before root_ is destroyed, so the platform paths
// never point at a deleted folder.
class CaptionsExport : public ::testing::Test {
protected:
    void SetUp() override { platform::PlatformPaths::redirectForTesting(root_.path() / "paths"); }
    void TearDown() override { platform::PlatformPaths::resetRedirection(); }

    EditTitlesForm makeForm() {
        return EditTitlesForm(std::make_shared<basekit::UserDefaultsStorage>(std::make_shared<testing::SwitchableDefaults>()),
                              std::make_shared<testing::FakeFontMetrics>());
    }
    fs::path srtFile(const std::string& name, const std::string& text) {
        const fs::path file = root_.path() / name;
        write(file, text);
        return file;
    }
    // A conversion that fails early may never have created the folder, and iterating a missing
    // directory would throw, so absence counts as zero documents.
    static std::size_t documentsWritten() {
        const fs::path folder = platform::PlatformPaths::applicationSupport() / "fcpxml";
        if (!fs::exists(folder)) return 0;
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    testsupport::TemporaryDirectory root_;
};

TEST_F(CaptionsExport, DocumentNamesCountCharactersAndNeverReplaceADocument) {
    struct Row {
        const char* srt;
        const char* document;
    };
    // The name loses its last four characters whatever they are, with no look at the extension:
    // "abcdé" has five characters and keeps "a". Counting bytes would keep "ab", and counting code
    // points could separate an accent from its letter.
    const Row rows[] = {
        {"Interview.srt", "Interview.fcpxml"},
        {"abc", ".fcpxml"},                      // three characters or fewer leave no name
        {"abcd\xC3\xA9", "a.fcpxml"},            // "abcdé": é is one character, not two bytes
        {"Caf\x65\xCC\x81.srt", "Caf\x65\xCC\x81.fcpxml"},  // a combining accent stays on its letter
    };
    const fs::path folder = root_.path() / "out";
    fs::create_directories(folder);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.srt);
        EXPECT_EQ(uniqueFCPXMLFileURL(row.srt, folder), folder / row.document);
    }
    write(folder / "Interview.fcpxml", "x");
    // Only the last path component matters; /any need not exist. A taken name gets _1, then _2,
    // until one is free.
    EXPECT_EQ(uniqueFCPXMLFileURL("/any/Interview.srt", folder), folder / "Interview_1.fcpxml");
    write(folder / "Interview_1.fcpxml", "x");
    EXPECT_EQ(uniqueFCPXMLFileURL("/any/Interview.srt", folder), folder / "Interview_2.fcpxml");
}

TEST_F(CaptionsExport, ConvertsTheEditedFileIntoAValidDocumentInTheSupportFolder) {
    const EditTitlesForm form = makeForm();
    // A byte-order mark as some editors write it; the escaped line break becomes a real one.
    const fs::path srt = srtFile("Interview.srt", "\xEF\xBB\xBF" + twoCues);
    // The returned path is the document actually written, which later checks need because its name
    // may carry a number.
    const fs::path written = convertSRTToFCPXML(srt, form, fcpxmltest::fixedEnvironment());

    EXPECT_EQ(written, platform::PlatformPaths::applicationSupport() / "fcpxml" / "Interview.fcpxml");
    const std::string document = contents(written);
    fcpxmltest::expectValidDocument(document, "export_interview", TESSALOOM_BINARY_DIR);
    // The document must hold a real line break here, and the next check makes sure that no
    // backslash-n pair is left anywhere in it.
    EXPECT_NE(document.find("First line\nsecond line"), std::string::npos);
    EXPECT_EQ(document.find("\\n"), std::string::npos);
    EXPECT_NE(document.find("Interview Project"), std::string::npos);

    // A second export of the same file keeps the first document.
    const fs::path again = convertSRTToFCPXML(srt, form, fcpxmltest::fixedEnvironment());
    // The first document has to keep both its name and its bytes, which the comparison below
    // confirms.
    EXPECT_EQ(again.filename(), "Interview_1.fcpxml");
    EXPECT_EQ(contents(written), document);
}

TEST_F(CaptionsExport, TheDocumentIsNamedAfterTheMediaAlsoWhenTheCuesAreReflowed) {
    const fs::path transcription = srtFile("Interview.srt", twoCues);
    // The re-flowed file's name is the media's name plus an underscore and a unique identifier.
    // That identifier must not reach the document, either in its file name or in its text.
    const fs::path reflowed = srtFile("Interview_6F1C2A7E-95C4-4E0B-9D0A-2B6B1E2C9A11.srt", twoCues);
    struct Row {
        const char* name;
        bool multiline;
        fs::path exported;
        const char* document;
    };
    // The media's name is used when the exported file is the form's own re-flowed file. Talk.srt
    // is neither of the two files the form knows, so it keeps its own name even with re-flow on.
    const Row rows[] = {
        {"re-flow on: the re-flowed cues under the media's name", true, reflowed, "Interview"},
        {"re-flow off: the transcription itself", false, transcription, "Interview"},
        {"a file that is not the form's re-flow keeps its own name", true, srtFile("Talk.srt", twoCues), "Talk"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Two rows expect Interview.fcpxml, so a document left by an earlier row would push the
        // next one to Interview_1.
        fs::remove_all(platform::PlatformPaths::applicationSupport() / "fcpxml");
        EditTitlesForm form = makeForm();
        form.isMultilineEnabled = row.multiline;
        form.subtitlesURL = transcription;
        form.modifiedSubtitlesURL = reflowed;
        const fs::path written = convertSRTToFCPXML(row.exported, form, fcpxmltest::fixedEnvironment());
        EXPECT_EQ(written.filename(), std::string(row.document) + ".fcpxml");
        const std::string document = contents(written);
        EXPECT_NE(document.find("event name=\"" + std::string(row.document) + "\""), std::string::npos);
        EXPECT_NE(document.find("project name=\"" + std::string(row.document) + " Project\""), std::string::npos);
        EXPECT_EQ(document.find("6F1C2A7E"), std::string::npos);
    }
}

TEST_F(CaptionsExport, VerticalFrameAndFrameRateComeFromTheForm) {
    EditTitlesForm form = makeForm();
    form.selectedResolution = captions::Resolution::verticalUltraHD;
    form.preferredFrameRate = captions::FPSOption::fps25;
    // The file name has four characters beyond its single letter, so the document is still called
    // v.fcpxml.
    const std::string document = contents(convertSRTToFCPXML(srtFile("v.srt", twoCues), form, fcpxmltest::fixedEnvironment()));
    fcpxmltest::expectValidDocument(document, "export_vertical_25p", TESSALOOM_BINARY_DIR);
    // The portrait choice swaps the frame's sides: 2160 wide and 3840 high.
    EXPECT_NE(document.find("width=\"2160.0\" height=\"3840.0\""), std::string::npos);
}

TEST_F(CaptionsExport, FontColourIsTheFaceColourWhileTheFaceIsOn) {
    EditTitlesForm form = makeForm();
    form.textColor = captions::Color::black();
    form.faceEffect.color = captions::Color{1, 0, 0, 1};
    form.faceEffect.isEnabled = true;
    // The form holds two colours. The face's red wins while the face effect is enabled; switching
    // it off brings back the text colour, black.
    EXPECT_EQ(fcpxmlTextStyle(form).fontColor, captions::rgbaStringOrWhite(captions::Color{1, 0, 0, 1}));
    form.faceEffect.isEnabled = false;
    EXPECT_EQ(fcpxmlTextStyle(form).fontColor, captions::rgbaStringOrWhite(captions::Color::black()));
    form.baseline = 7;
    // The form's baseline is passed on unscaled.
    EXPECT_EQ(fcpxmlTextStyle(form).baselineOffset, 7);
}

TEST_F(CaptionsExport, AFailureWritesNoDocument) {
    const EditTitlesForm form = makeForm();
    // Takes an optional so that the case of no file at all goes through the same call as the real
    // paths.
    const auto convert = [&](std::optional<fs::path> file) {
        convertSRTToFCPXML(file, form, fcpxmltest::fixedEnvironment());
    };
    try {
        convert(std::nullopt);
        // Reached only if nothing was thrown. FAIL records the failure and returns from the test;
        // it does not throw, so the handler below cannot swallow it.
        FAIL() << "no file was accepted";
    } catch (const captions::FCPXMLConverterError& error) {
        EXPECT_EQ(error.kind(), captions::FCPXMLConverterError::Kind::invalidFileUrl);
    }
    EXPECT_THROW(convert(root_.path() / "missing.srt"), unaflow::LocalizedError);
    try {
        // In UTF-8 the byte E9 opens a three-byte character, but a line break follows, so the text
        // cannot be decoded. The error kind must name the encoding rather than the caption format.
        convert(srtFile("latin1.srt", "1\n00:00:01,000 --> 00:00:02,000\ncaf\xE9\n"));
        FAIL() << "Latin-1 text was accepted";
    } catch (const captions::SubtitlesCodingError& error) {
        EXPECT_EQ(error.kind(), captions::SubtitlesCodingError::Kind::invalidEncoding);
    }
    EXPECT_THROW(convert(srtFile("bad.srt", "not captions\n")), captions::SubtitlesCodingError);
    // Counted after all four refusals, so a document left behind by any one of them shows up here.
    EXPECT_EQ(documentsWritten(), 0u);
}

TEST_F(CaptionsExport, TheSRTExportWritesEscapedBreaksAsLines) {
    const std::string text = exportedSRTText(srtFile("in.srt", twoCues));
    // Only the escaped break inside the first cue changes; numbering, times and the blank line
    // between cues come out as they went in.
    EXPECT_EQ(text,
              "1\n00:00:01,000 --> 00:00:02,500\nFirst line\nsecond line\n\n"
              "2\n00:00:03,000 --> 00:00:04,000\nPlain\n");
    const fs::path target = root_.path() / "subtitles.srt";
    write(target, "an older file the user agreed to replace");
    // The writer replaces an existing file without asking, since agreement to that was obtained
    // before the call.
    writeExportedText(target, text);
    EXPECT_EQ(contents(target), text);
}

TEST_F(CaptionsExport, ExportingMovesTheDocumentAndReplacesAnAgreedTarget) {
    const fs::path document = convertSRTToFCPXML(srtFile("talk.srt", twoCues), makeForm(), fcpxmltest::fixedEnvironment());
    // Read before the export, because the working document is gone afterwards.
    const std::string bytes = contents(document);
    const fs::path target = root_.path() / "chosen.fcpxml";
    write(target, "older");

    exportFCPXMLDocument(document, target);
    EXPECT_EQ(contents(target), bytes);
    EXPECT_FALSE(fs::exists(document));
}

TEST_F(CaptionsExport, AFailedCopyLeavesTargetAndWorkingCopyAlone) {
    const fs::path document = convertSRTToFCPXML(srtFile("talk.srt", twoCues), makeForm(), fcpxmltest::fixedEnvironment());
    const std::string bytes = contents(document);
    const fs::path target = root_.path() / "chosen.fcpxml";
    write(target, "older");

    // The object passed to the export makes its writing fail. The old target and the working
    // document must both survive, so the target may be replaced, and the source removed, only once
    // the new bytes are completely written.
    testsupport::DiskFullAfter diskFull(100);
    EXPECT_ANY_THROW(exportFCPXMLDocument(document, target, &diskFull));
    EXPECT_EQ(contents(target), "older");
    EXPECT_EQ(contents(document), bytes);

    // The plain-text writer makes the same promise: a failed write leaves the previous file in
    // place.
    testsupport::DiskFullAfter full(3);
    EXPECT_ANY_THROW(writeExportedText(target, "1\n00:00:01,000 --> 00:00:02,000\nx\n", &full));
    EXPECT_EQ(contents(target), "older");
}

// The names a user may type in the save panel: each is written exactly where it was chosen, under
// that name byte for byte, or fails with an error that names the problem, and nothing lands
// anywhere else.
TEST_F(CaptionsExport, AnExportLandsUnderTheTypedNameOrSaysWhyNot) {
    struct Case {
        const char* what;
        std::string name;
        std::string refusal;  // empty: written
    };
    // The length limit counts bytes including the extension: 251 + 4 = 255 just fits, while 300 +
    // 4 = 304 is refused. A refusal is a fragment that the error message must contain.
    const std::vector<Case> cases{
        {"double quotes", "take \"one\".srt", ""},
        {"a lone quote", "a\"b.srt", ""},
        {"single quotes", "it's 'done'.srt", ""},
        {"a line break", "two\nlines.srt", ""},
        {"bytes that are not UTF-8", "caf\xE9 \xFF.srt", ""},
        {"the longest name", std::string(251, 'n') + ".srt", ""},
        {"a name too long", std::string(300, 'n') + ".srt", "is too long: a file name holds at most 255 bytes, and this one holds 304"},
        {"the parent folder", "..", "“..” cannot be a file name"},
        {"this folder", ".", "“.” cannot be a file name"},
        {"an existing folder", "folder.srt", "“folder.srt” is a folder"},
        {"a folder that is not there", "missing/x.srt", "the folder"},
    };
    const std::string text = "1\n00:00:01,000 --> 00:00:02,000\nx\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so files from earlier cases cannot affect the counts.
        const testsupport::TemporaryDirectory folder;
        // Present in every case but needed by the one that picks a folder as its target. It is
        // created before the entries are counted.
        fs::create_directory(folder.path() / "folder.srt");
        const fs::path target = folder.path() / c.name;
        const auto before = std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator());
        try {
            writeExportedText(target, text);
            // Arriving here means that no error was thrown, which is wrong for a case that names a
            // refusal.
            EXPECT_TRUE(c.refusal.empty()) << "written although it should fail";
            EXPECT_EQ(contents(target), text);
            std::vector<std::string> names;
            // native() returns the name's bytes unconverted, so names that are not UTF-8 can be
            // compared exactly.
            for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename().native());
            // Exactly one more entry than before: a temporary file left beside the target would be
            // counted as well.
            EXPECT_EQ(names.size(), static_cast<std::size_t>(before) + 1) << "something else was written";
            EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end());
        } catch (const ExportDestinationError& error) {
            EXPECT_FALSE(c.refusal.empty()) << error.localizedDescription();
            EXPECT_NE(error.localizedDescription().find(c.refusal), std::string::npos) << error.localizedDescription();
            EXPECT_TRUE(basekit::isValidUTF8(error.localizedDescription()));
            // A refused export must not leave a partial or temporary file behind.
            EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), before);
        }
    }
    // The working folder got nothing.
    EXPECT_FALSE(fs::exists(fs::current_path() / "one\".srt"));
    // These are the pieces that cutting the quoted names at a double quote would leave: one".srt
    // from the first case and b.srt from the second.
    EXPECT_FALSE(fs::exists(fs::current_path() / "b.srt"));
}

TEST_F(CaptionsExport, AWriteTheSystemRefusesNamesTheFileAndTheReason) {
    // No file can be made in /proc, whoever runs the test.
    try {
        writeExportedText(fs::path("/proc") / "refused.srt", "x");
        ADD_FAILURE() << "written into /proc";
    } catch (const ExportDestinationError& error) {
        // Position 0 means that the message begins with this text. The system's own reason follows
        // the colon and is left open, as its wording can vary.
        EXPECT_EQ(error.localizedDescription().find("“refused.srt” could not be saved in “/proc”: "), 0u)
            << error.localizedDescription();
    }
}

// Runs single actions through reduce from a given state. The conversion counts as running from the
// ConvertSRT command until either the finishing action or an error that carries this flow's own
// id.
TEST(FCPXMLConvertionFlow, IsConvertingFromTheCommandUntilItEnds) {
    using State = FCPXMLConvertionFlow::State;
    EXPECT_EQ(FCPXMLConvertionFlow::id(), Flows::Id{"FCPXMLConvertionFlow"});
    struct Row {
        const char* name;
        unaflow::AnyAction action;
        State from;
        State to;
    };
    // The id is compared by type as well as by text: the same name as a plain string does not
    // match a Flows::Id, so that error leaves the flow converting, as does an error from another
    // flow.
    const Row rows[] = {
        {"command", unaflow::AnyAction(Actions::ConvertSRT{}), State::none, State::converting},
        {"finished", unaflow::AnyAction(Actions::DidFinishConvertingSRT{}), State::converting, State::none},
        {"own error", unaflow::AnyAction(unaflow::Actions::Error("x", unaflow::AnyHashable(FCPXMLConvertionFlow::id()))),
         State::converting, State::none},
        {"error as plain text", unaflow::AnyAction(unaflow::Actions::Error("x", unaflow::AnyHashable(std::string("FCPXMLConvertionFlow")))),
         State::converting, State::converting},
        {"another flow's error", unaflow::AnyAction(unaflow::Actions::Error("x", unaflow::AnyHashable(Flows::Id{"RootFlow"}))),
         State::converting, State::converting},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new flow for each row with its state set directly, so no row depends on the
        // transitions of another.
        FCPXMLConvertionFlow flow;
        flow.state = row.from;
        flow.reduce(row.action);
        EXPECT_EQ(flow.state, row.to);
    }
}

}  // namespace
}  // namespace tessaloom
