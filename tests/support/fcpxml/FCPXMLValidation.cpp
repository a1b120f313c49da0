/*
 * Builds inputs for caption document tests and checks the FCPXML text that comes out.
 * expectValidDocument saves a document under the build folder, runs documentProblems on the text
 * in memory, then validates the saved file against a DTD with libxml2 when that DTD exists. The
 * first check covers what a DTD does not express, such as the order of titles and times that
 * parse. Problems travel as strings and become non-fatal test failures only in
 * expectValidDocument, so one run can report several. Times stay integer fractions, which keeps
 * comparisons exact.
 */
#include "tests/support/FCPXMLValidation.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/valid.h>

#include <QString>
#include <QXmlStreamReader>
#include <cstdarg>
#include <cstdio>
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

using namespace captions;

namespace fcpxmltest {

namespace fs = std::filesystem;

namespace {

// Holds the product of two 64-bit values without overflow; __extension__ keeps pedantic builds
// from warning about the non-standard type.
__extension__ typedef __int128 Wide;

// Seconds as count / denominator, not reduced. isBefore relies on a positive denominator, which
// parseTime guarantees.
struct RationalTime {
    std::int64_t count = 0;
    std::int64_t denominator = 1;
};

// Accepts digits only. from_chars would take a leading minus and stops quietly at the first
// non-digit, hence the sign test and the end pointer test: "12a" stops at the 'a' and is refused.
// A value beyond 64 bits sets an error and is refused too.
std::optional<std::int64_t> parseInteger(std::string_view text) {
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// "N/Ds" with D > 0, or "Ns"; N and D plain non-negative decimal integers.
std::optional<RationalTime> parseTime(std::string_view text) {
    // The shortest time is one digit and the 's'; the size test also keeps back() off an empty
    // view.
    if (text.size() < 2 || text.back() != 's') return std::nullopt;
    text.remove_suffix(1);
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) {
        const auto count = parseInteger(text);
        if (!count) return std::nullopt;
        return RationalTime{*count, 1};
    }
    // "1001/30000s" gives {1001, 30000}. "/30s" fails on its empty count, and "1/2/3s" fails
    // because the denominator text "2/3" is not all digits.
    const auto count = parseInteger(text.substr(0, slash));
    const auto denominator = parseInteger(text.substr(slash + 1));
    if (!count || !denominator || *denominator == 0) return std::nullopt;
    return RationalTime{*count, *denominator};
}

// Cross-multiplies instead of dividing: 1/2 is before 2/3 because 1 * 3 < 2 * 2. Equal times such
// as 1/2 and 2/4 are not before each other.
bool isBefore(const RationalTime& a, const RationalTime& b) {
    return static_cast<Wide>(a.count) * b.denominator < static_cast<Wide>(b.count) * a.denominator;
}

// Printf-style callback for libxml2; context is the string that collects the messages, and one
// message is cut at 1023 characters.
void collectValidationMessage(void* context, const char* format, ...) {
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    *static_cast<std::string*>(context) += line;
}

// Validates `file` against `dtd` with libxml2, in process and without the network. Returns the
// validator's messages; empty when the document is valid.
std::string validateAgainstDTD(const fs::path& dtd, const fs::path& file) {
    std::string messages;
    xmlDtdPtr definition = xmlParseDTD(nullptr, reinterpret_cast<const xmlChar*>(dtd.c_str()));
    if (definition == nullptr) return "the DTD " + dtd.string() + " could not be read\n";
    xmlDocPtr document = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
    if (document == nullptr) {
        xmlFreeDtd(definition);
        return file.string() + " is not well-formed XML\n";
    }
    xmlValidCtxtPtr context = xmlNewValidCtxt();
    // libxml2 passes userData back as the callback's first argument, so it must point to the
    // std::string that collectValidationMessage casts to.
    context->userData = &messages;
    context->error = collectValidationMessage;
    context->warning = collectValidationMessage;
    // Uses the DTD passed in, whatever DOCTYPE the document itself declares; 1 means valid.
    const bool valid = xmlValidateDtd(context, document, definition) == 1;
    xmlFreeValidCtxt(context);
    xmlFreeDoc(document);
    xmlFreeDtd(definition);
    // Callers read an empty result as valid, so a failure without messages still needs text.
    // Warnings on a valid document are dropped.
    if (!valid && messages.empty()) messages = "the document does not match the DTD\n";
    return valid ? std::string() : messages;
}

}  // namespace

fs::path dtdPath() { return fs::path(TESSALOOM_SOURCE_DIR) / ".." / "shared" / "fcpxml" / "FCPXMLv1_10.dtd"; }

TextStyle defaultStyle() {
    TextStyle style;
    style.font = "Helvetica";
    style.fontSize = 50;
    style.fontFace = "Regular";
    style.fontColor = "1.0 1.0 1.0 1.0";  // the face is on, so its white is the text colour
    style.isTextBackgroundEnabled = false;
    style.textBackgroundColor = "1.0 1.0 1.0 1.0";
    style.textBackgroundWidth = 0;
    style.textBackgroundHeight = 0;
    style.textBackgroundCornerRadius = 0;
    style.baseline = 0;
    style.lineSpacing = 0;
    style.tracking = 0;
    style.alignment = TextStyle::TextAlignment::center;
    style.baselineOffset = 0;
    style.position = Position{0, 0, 0};
    style.outlineEffect = OutlineEffect{};
    style.faceEffect = FaceEffect{};
    style.glowEffect = GlowEffect{};
    style.dropShadowEffect = DropShadowEffect{};
    return style;
}

Subtitles::Cue cue(std::int64_t position, std::uint64_t startMilliseconds, std::uint64_t endMilliseconds,
                   std::string text) {
    // Splits milliseconds into hours, minutes, seconds and the rest: 3723004 becomes 1, 2, 3 and
    // 4.
    const auto at = [](std::uint64_t t) {
        return Subtitles::Time::fromFields(t / 3600000, (t % 3600000) / 60000, (t % 60000) / 1000, t % 1000);
    };
    Subtitles::Cue result;
    result.position = position;
    result.startTime = at(startMilliseconds);
    result.endTime = at(endMilliseconds);
    result.text = std::move(text);
    return result;
}

FCPXMLEnvironment fixedEnvironment() { return {"editor", "0F1E2D3C-4B5A-4968-8778-695A4B3C2D1E"}; }

fs::path generatedDocumentsFolder(const fs::path& buildFolder) { return buildFolder / "fcpxml-documents"; }

// Reads the document once and returns its problems, empty if none were found. References are only
// collected on the way and resolved after the loop, since an element may be referred to before it
// appears.
std::vector<std::string> documentProblems(const std::string& document) {
    std::vector<std::string> problems;
    QXmlStreamReader reader(QString::fromUtf8(document.data(), static_cast<qsizetype>(document.size())));
    std::set<std::string> identifiers;
    std::vector<std::pair<std::string, qint64>> references;
    std::optional<RationalTime> previousOffset;
    const auto where = [&reader] { return " (line " + std::to_string(reader.lineNumber()) + ")"; };

    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        const std::string element = reader.name().toString().toStdString();
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            const std::string name = attribute.name().toString().toStdString();
            const std::string value = attribute.value().toString().toStdString();
            if (name == "id" && !identifiers.insert(value).second) {
                problems.push_back("identifier \"" + value + "\" is used twice" + where());
            }
            // A format attribute counts as a reference only on a sequence; ref counts on any
            // element.
            if (name == "ref" || (name == "format" && element == "sequence")) {
                references.emplace_back(value, reader.lineNumber());
            }
            if (name == "offset" || name == "duration" || name == "start" || name == "tcStart" ||
                name == "frameDuration") {
                if (!parseTime(value)) {
                    problems.push_back(element + " " + name + "=\"" + value + "\" is not a non-negative time" + where());
                }
            }
        }
        if (element == "title") {
            const auto offset = parseTime(reader.attributes().value("offset").toString().toStdString());
            const auto duration = parseTime(reader.attributes().value("duration").toString().toStdString());
            if (duration && duration->count == 0) problems.push_back("a title lasts no time" + where());
            // Titles are compared in document order across the whole document, whatever their
            // parent. Equal offsets pass, and a title without a readable offset is neither
            // compared nor remembered.
            if (offset && previousOffset && isBefore(*offset, *previousOffset)) {
                problems.push_back("a title starts before the one above it" + where());
            }
            if (offset) previousOffset = offset;
        }
    }
    // A syntax error also ends the loop above, so identifiers after that point were not collected
    // and references to them are reported as well.
    if (reader.hasError()) {
        problems.push_back("not well-formed XML: " + reader.errorString().toStdString() + where());
    }
    for (const auto& [reference, line] : references) {
        if (!identifiers.count(reference)) {
            problems.push_back("reference \"" + reference + "\" names no element (line " + std::to_string(line) + ")");
        }
    }
    return problems;
}

void expectValidDocument(const std::string& document, std::string_view name, const fs::path& buildFolder) {
    const fs::path folder = generatedDocumentsFolder(buildFolder);
    fs::create_directories(folder);
    const fs::path file = folder / (std::string(name) + ".fcpxml");
    {
        // The inner scope closes the stream, so the text is flushed before libxml2 opens the file
        // by its path.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << document;
    }

    for (const std::string& problem : documentProblems(document)) {
        ADD_FAILURE() << file.string() << ": " << problem;
    }

    const fs::path dtd = dtdPath();
    // Without the DTD the test does not fail here; it prints a notice, and the checks above have
    // already run.
    if (!fs::exists(dtd)) {
        std::cout << "FCPXML DTD check skipped for " << file.filename().string() << ": " << dtd.string()
                  << " does not exist\n";
        return;
    }
    const std::string problems = validateAgainstDTD(dtd, file);
    EXPECT_TRUE(problems.empty()) << file.string() << " is not valid FCPXML 1.10:\n" << problems;
}

}  // namespace fcpxmltest
