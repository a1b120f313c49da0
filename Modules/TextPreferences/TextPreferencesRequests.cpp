/*
 * Translates panel events into groups of form-field updates and returns them for the caller to
 * dispatch; nothing is changed here. Font requests ask the catalogue for the family's styles and
 * leave the style fields out when there are none. Each action also carries a source position
 * naming the container and the function passed as a label.
 */
#include "Modules/TextPreferences/TextPreferencesRequests.h"

#include <utility>
#include <vector>

#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom::TextPreferencesRequests {
namespace {

// The function name is given by the caller as text, so renaming a function here does not change
// what its actions report.
unaflow::SourcePos requestPosition(const char* function) { return unaflow::SourcePos(containerFile, function, 0); }

}  // namespace

unaflow::ActionGroup fontFamilyChanged(const FontCatalogue& catalogue, const std::string& family) {
    const auto position = requestPosition("fontFamily");
    unaflow::ActionGroup group;
    group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::fontFamily(), family), position);
    std::vector<std::string> styles = fontStyles(catalogue, family);
    if (!styles.empty()) {
        // Copied before the list is moved into its action, since a moved-from vector can no longer
        // be relied on for its first element. The check above also matters: front on an empty
        // vector is undefined.
        std::string first = styles.front();
        group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::availableFontsWeights(), std::move(styles)),
                  position);
        // Added last, so the list is in the group ahead of the style picked from it. For styles
        // Regular and Bold the group sets the family, then the list, then Regular.
        group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::fontWeight(), std::move(first)), position);
    }
    return group;
}

unaflow::ActionGroup stylesAtLoad(const FontCatalogue& catalogue, const EditTitlesForm& form) {
    unaflow::ActionGroup group;
    std::vector<std::string> styles = fontStyles(catalogue, form.fontFamily);
    // An empty group is a valid answer and leaves the form's present list in place.
    if (!styles.empty()) {
        group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::availableFontsWeights(), std::move(styles)),
                  requestPosition("onContainerDidLoad(store:)"));
    }
    return group;
}

unaflow::ActionGroup positionChanged(Axis axis, double value) {
    const auto position = requestPosition("updatePosition(axis:_:)");
    const auto coordinate = [&](const unaflow::FieldPath<captions::Position, double>& field) {
        // The path goes through position to a single coordinate, so Axis::y with 12 updates y and
        // does not mention x or z.
        return unaflow::AnyAction(unaflow::Actions::UpdateFormField(EditTitlesFormFields::position().then(field), value));
    };
    unaflow::ActionGroup group;
    switch (axis) {
        case Axis::x: group.add(coordinate(UNAFLOW_FIELD(captions::Position, x)), position); break;
        case Axis::y: group.add(coordinate(UNAFLOW_FIELD(captions::Position, y)), position); break;
        case Axis::z: group.add(coordinate(UNAFLOW_FIELD(captions::Position, z)), position); break;
        case Axis::all:
            // A single action replaces the whole position, so the three coordinates change
            // together.
            group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::position(), captions::Position{0, 0, 0}),
                      position);
            break;
    }
    return group;
}

unaflow::ActionGroup resetAllRequested() {
    unaflow::ActionGroup group;
    // Raises the flag only; no preference field is touched by this group.
    group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::resetPreferencesIntent(), true),
              requestPosition("resetAllPreferences()"));
    return group;
}

}  // namespace tessaloom::TextPreferencesRequests
