/*
 * Connects the text panel to the edit-titles form: the form is mapped to bindings, plain values
 * and callbacks, and a user's change goes back as an action sent to the store. Single fields use
 * store bindings; the family has a hand-written one, because choosing a family changes more than
 * one field. Position and reset pass through the container's own methods. One font catalogue
 * serves both the family writer and the load step, so both take styles from the same source.
 */
#include "Modules/TextPreferences/UI/TextPreferencesContainer.h"

#include <utility>

#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/TextEffects/UI/QtFontCatalogue.h"
#include "Modules/TextPreferences/TextPreferencesRequests.h"

namespace tessaloom {

namespace {

// The position is made of a fixed file constant and the binding's name, so moving code about in
// this file does not change it.
unaflow::SourcePos preferencesBindingPosition(const char* binding) {
    return unaflow::SourcePos(TextPreferencesRequests::containerFile, binding, 0);
}

}  // namespace

// A null `fonts` is replaced here, because `onContainerDidLoad` and the family writer dereference
// the pointer without a test.
TextPreferencesContainer::TextPreferencesContainer(std::shared_ptr<Store> store, QWidget* parent,
                                                   std::shared_ptr<const FontCatalogue> fonts)
    : Container(std::move(store), parent),
      fonts_(fonts ? std::move(fonts) : std::make_shared<const QtFontCatalogue>()) {}

unaflow::Scope<AppState> TextPreferencesContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::editTitlesForm);
}

TextPreferencesContainer::Props TextPreferencesContainer::map(const AppState& state) const {
    const EditTitlesForm& form = state.editTitlesForm;
    auto& held = *store();
    Props props;
    props.fontSize =
        held.binding(&AppState::editTitlesForm, EditTitlesFormFields::fontSize(), preferencesBindingPosition("fontSize"));
    props.fontWeight = held.binding(&AppState::editTitlesForm, EditTitlesFormFields::fontWeight(),
                                    preferencesBindingPosition("fontWeight"));
    props.textAlignment = held.binding(&AppState::editTitlesForm, EditTitlesFormFields::textAlignment(),
                                       preferencesBindingPosition("textAlignment"));
    props.lineSpacing = held.binding(&AppState::editTitlesForm, EditTitlesFormFields::lineSpacing(),
                                     preferencesBindingPosition("lineSpacing"));
    props.tracking =
        held.binding(&AppState::editTitlesForm, EditTitlesFormFields::tracking(), preferencesBindingPosition("tracking"));
    props.baseline =
        held.binding(&AppState::editTitlesForm, EditTitlesFormFields::baseline(), preferencesBindingPosition("baseline"));

    // The family binding is the container's own: its writer sends the whole family change. It holds
    // the store weakly, so a panel outliving its store reads the default and writes nothing.
    const std::weak_ptr<Store> weak = store();
    // The writer captures its own share of the catalogue instead of `this`, so the catalogue lives
    // as long as the binding does.
    const std::shared_ptr<const FontCatalogue> fonts = fonts_;
    props.fontFamily = unaflow::Binding<std::string>(
        [weak] {
            // The locked pointer is held in `now` to keep the store alive until the family has
            // been copied out.
            const auto now = weak.lock();
            return now ? now->state()->editTitlesForm.fontFamily : std::string("Helvetica");
        },
        [weak, fonts](const std::string& family) {
            if (const auto now = weak.lock()) {
                now->dispatch(unaflow::AnyAction(TextPreferencesRequests::fontFamilyChanged(*fonts, family)));
            }
        });
    props.availableFontWeights = form.availableFontsWeights;
    props.position = form.position;
    props.isMultilineEnabled = form.isMultilineEnabled;
    const TextPreferencesContainer* self = this;  // the component dies with its container
    props.updatePosition = [self](Axis axis, double value) { self->updatePosition(axis, value); };
    props.resetAllPreferences = [self] { self->resetAllPreferences(); };
    // Filled by position, so the order counts: swapping two numbers such as line spacing and
    // tracking would still compile.
    props.values = {form.fontSize, form.fontFamily, form.fontWeight, form.textAlignment,
                    form.lineSpacing,  form.tracking,   form.baseline};
    return props;
}

void TextPreferencesContainer::onContainerDidLoad(Store& store) {
    unaflow::ActionGroup styles = TextPreferencesRequests::stylesAtLoad(*fonts_, store.state()->editTitlesForm);
    // When there are no styles to fill in, the store gets no action at all.
    if (!styles.empty()) store.dispatch(unaflow::AnyAction(std::move(styles)));
}

void TextPreferencesContainer::updatePosition(Axis axis, double value) const {
    store()->dispatch(unaflow::AnyAction(TextPreferencesRequests::positionChanged(axis, value)));
}

void TextPreferencesContainer::resetAllPreferences() const {
    store()->dispatch(unaflow::AnyAction(TextPreferencesRequests::resetAllRequested()));
}

}  // namespace tessaloom
