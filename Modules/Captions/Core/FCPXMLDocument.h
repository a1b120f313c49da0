#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Modules/Captions/Core/FCPXMLEnvironment.h"
#include "Modules/Captions/Core/FPSOption.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Core/TextStyle.h"

namespace captions {

// The FCPXML 1.10 document Final Cut Pro imports: one event with one project whose sequence holds a
// single gap on the primary storyline, with one title per cue on lane 1, all of them using the
// template the style chooses (motionTemplate). Pure text building: nothing here touches files.
//
// Layout, fixed byte for byte because editors compare and re-import these files: lines end with one
// line feed, there is no indentation, attributes are double-quoted in a fixed order, empty elements
// end in "/>" without a blank, and the titles follow one another inside the gap's line. Times are
// exact rational FCPXML times ("1001/24000s") built from frameCount, so a title never drifts from its
// cue by more than half a frame, however long the recording.
//
// Errors: FCPXMLConverterError (invalidContent) when a cue time is not a number, is negative, or is
// too large for an FCPXML time; nothing partial is returned. Text never fails: characters that XML
// cannot carry are dropped (fcpxmlEscaped).

// The whole document. `name` names the event and, with " Project" behind it, the project;
// `isVertical` chooses the 2160 x 3840 frame over 3840 x 2160. The sequence lasts until the end of
// the last cue of the array (one second when there are none). The first overload takes the user name
// and a fresh project identifier from the running system.
std::string makeFCPXMLDocument(const std::vector<Subtitles::Cue>& cues, std::string_view name, FPSOption frameRate,
                               bool isVertical, const TextStyle& style);
std::string makeFCPXMLDocument(const std::vector<Subtitles::Cue>& cues, std::string_view name, FPSOption frameRate,
                               bool isVertical, const TextStyle& style, const FCPXMLEnvironment& environment);

// One `title` element, without a line feed after it. Its text style is identified as "ts" followed by
// the cue's position, or by `styleIdentifier` where the document gives another.
std::string makeFCPXMLTitle(const Subtitles::Cue& cue, const TextStyle& style, FPSOption frameRate);
std::string makeFCPXMLTitle(const Subtitles::Cue& cue, const TextStyle& style, FPSOption frameRate,
                            std::string_view styleIdentifier);

// The text-style identifiers of the cues' titles, which must be unique in a document: "ts" followed
// by each cue's position while no two cues share a position, otherwise "ts" followed by each cue's
// place in the array, counted from 1, for every cue. Title names keep the positions either way.
std::vector<std::string> fcpxmlStyleIdentifiers(const std::vector<Subtitles::Cue>& cues);

}  // namespace captions
