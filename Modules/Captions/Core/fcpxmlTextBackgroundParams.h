#pragma once

#include <string>

#include "Modules/Captions/Core/TextStyle.h"

namespace captions {

// The three `param` lines that give a title's background box its colour, opacity and roundness in
// the FCPXML document, joined by line feeds, without indentation and without a final line feed
// (the writer places the block). The keys are the parameter paths of the background-box title
// template. The colour string goes in as it is (not escaped); the opacity is its last blank-separated
// piece; the roundness is the corner radius in shortest round-trip form with ".0" on whole numbers.
// The FCPXML writer calls it only for styles whose background box is on.
std::string fcpxmlTextBackgroundParams(const TextStyle& style);

}  // namespace captions
