/*
 * Connects the text background section to the form in the store. Each prop is a live binding for
 * reading and writing, and beside them stands a plain copy of the same five values, by which props
 * are compared.
 */
#include "Modules/TextBackground/UI/TextBackgroundContainer.h"

#include <utility>

#include "Modules/EditTitles/EditTitlesForm.h"

namespace tessaloom {

TextBackgroundContainer::TextBackgroundContainer(std::shared_ptr<Store> store, QWidget* parent)
    : Container(std::move(store), parent) {}

unaflow::Scope<AppState> TextBackgroundContainer::scope() const {
    // Only the form is named, as map reads nothing else of the state.
    return unaflow::Scope<AppState>::of(&AppState::editTitlesForm);
}

TextBackgroundContainer::Props TextBackgroundContainer::map(const AppState& state) const {
    const EditTitlesForm& form = state.editTitlesForm;
    Props props;
    props.isTextBackgroundEnabled =
        store()->binding(&AppState::editTitlesForm, EditTitlesFormFields::isTextBackgroundEnabled());
    props.textBackgroundColor = store()->binding(&AppState::editTitlesForm, EditTitlesFormFields::textBackgroundColor());
    props.width = store()->binding(&AppState::editTitlesForm, EditTitlesFormFields::textBackgroundWidth());
    props.height = store()->binding(&AppState::editTitlesForm, EditTitlesFormFields::textBackgroundHeight());
    props.cornerRadius = store()->binding(&AppState::editTitlesForm, EditTitlesFormFields::textBackgroundCornerRadius());
    // Equality of props looks at these values alone, so a field missing here could change without
    // the props differing. The order must be that of the members of `Values`.
    props.values = {form.isTextBackgroundEnabled, form.textBackgroundColor, form.textBackgroundWidth,
                    form.textBackgroundHeight, form.textBackgroundCornerRadius};
    return props;
}

}  // namespace tessaloom
