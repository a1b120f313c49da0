/*
 * Supplies the sample options and the widget lookup that the control tests share. The free title()
 * and image() functions sit in the same namespace as their option types, so argument-dependent
 * lookup finds them from generic picker code.
 */
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

#include "Code/Common/UIKit/ImageResource.h"

namespace tessaloom::testing {

// A choice of the fixture pickers: the transcription languages' codes with a flag, or a sort order
// without an image.
struct Language {
    std::string code;
    std::string name;
    friend bool operator==(const Language&, const Language&) = default;
};
inline std::string title(const Language& language) {
    return language.name;
}
inline std::optional<ImageResource> image(const Language& language) {
    return ImageResource{language.code};
}

inline std::vector<Language> languages(std::size_t count) {
    static const std::vector<Language> all = {
        {"en", "English"}, {"es", "Spanish"}, {"fr", "French"},   {"de", "German"},  {"it", "Italian"},
        {"pt", "Portuguese"}, {"nl", "Dutch"}, {"hi", "Hindi"},   {"ja", "Japanese"}, {"zh", "Chinese"},
    };
    // A count above ten gives all ten entries, and zero gives an empty vector, on which front()
    // must not be called.
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size()))};
}

enum class Transcription { onDevice, remote };
inline std::string title(Transcription value) {
    return value == Transcription::onDevice ? "On this computer" : "Remote";
}

template <class T>
T* findPart(const QWidget& root, const QString& name) {
    return root.findChild<T*>(name);
}

}  // namespace tessaloom::testing

template <>
struct std::hash<tessaloom::testing::Language> {
    std::size_t operator()(const tessaloom::testing::Language& language) const noexcept {
        // Only the code is hashed. Equal values have equal codes, so they hash alike, while
        // entries that differ in name alone merely collide.
        return std::hash<std::string>{}(language.code);
    }
};
