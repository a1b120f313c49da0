/*
 * Builds each conversion error through a factory that pairs its kind with the description handed
 * to the base class.
 */
#include "Modules/Captions/Core/FCPXMLConverterError.h"

#include <utility>

#include "BaseKit/StringFormat.h"
#include "Platform/Localizer.h"

namespace captions {

namespace {

// The number shown is the enumerator's position, so couldNotSaveFile reads as error 2; reordering
// Kind changes the message. The cast matches %ld.
std::string genericDescription(FCPXMLConverterError::Kind kind) {
    return basekit::format(platform::Localizer::localized("The operation couldn’t be completed. (%@ error %ld.)"),
                           "Tessaloom.FCPXMLConverterError", static_cast<long>(kind));
}

}  // namespace

FCPXMLConverterError::FCPXMLConverterError(Kind kind, std::string text, std::string description)
    : LocalizedError(std::move(description)), kind_(kind), text_(std::move(text)) {}

FCPXMLConverterError FCPXMLConverterError::invalidContent(std::string text) {
    // Copied before text is moved away below, so the description and text() hold the same words.
    std::string description = text;
    return {Kind::invalidContent, std::move(text), std::move(description)};
}

FCPXMLConverterError FCPXMLConverterError::invalidFileUrl() {
    return {Kind::invalidFileUrl, {}, genericDescription(Kind::invalidFileUrl)};
}

FCPXMLConverterError FCPXMLConverterError::couldNotSaveFile() {
    return {Kind::couldNotSaveFile, {}, genericDescription(Kind::couldNotSaveFile)};
}

}  // namespace captions
