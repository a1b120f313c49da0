#pragma once

#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"
#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/store/FieldPath.h"
#include "UnaflowCore/store/SourcePos.h"

namespace tessaloom {

// A binding onto one field of one effect record of the edit-titles form: reading gives the field of
// the store's current state; writing dispatches one field update whose path is the form field, then
// the record field ("outlineEffect.width"), named after `containerFile`, "bind(_:_:)" and the
// caller's line. Nothing else is written.
template <class Effect, class V>
unaflow::Binding<V> bindEffectField(unaflow::EnvironmentStore<AppState>& store,
                                    const unaflow::FieldPath<EditTitlesForm, Effect>& effect,
                                    const unaflow::FieldPath<Effect, V>& field, const char* containerFile,
                                    unaflow::SourceLocation where = unaflow::SourceLocation::current()) {
    return store.binding(&AppState::editTitlesForm, effect.then(field),
                         unaflow::SourcePos(containerFile, "bind(_:_:)", static_cast<int>(where.line)));
}

// The props every effect editor shares: bindings onto isEnabled, fillType, color, gradient, opacity
// and blur of the record at `effect`, and the record as it is now (`values`). The editor adds the
// bindings of its own further fields.
template <class Props, class Effect>
Props sharedEffectEditorProps(unaflow::EnvironmentStore<AppState>& store,
                              const unaflow::FieldPath<EditTitlesForm, Effect>& effect, const Effect& values,
                              const char* containerFile, unaflow::SourceLocation where = unaflow::SourceLocation::current()) {
    Props props;
    props.isEnabled = bindEffectField(store, effect, UNAFLOW_FIELD(Effect, isEnabled), containerFile, where);
    props.fillType = bindEffectField(store, effect, UNAFLOW_FIELD(Effect, fillType), containerFile, where);
    props.color = bindEffectField(store, effect, UNAFLOW_FIELD(Effect, color), containerFile, where);
    props.gradient = bindEffectField(store, effect, UNAFLOW_FIELD(Effect, gradient), containerFile, where);
    props.opacity = bindEffectField(store, effect, UNAFLOW_FIELD(Effect, opacity), containerFile, where);
    props.blur = bindEffectField(store, effect, UNAFLOW_FIELD(Effect, blur), containerFile, where);
    props.values = values;
    return props;
}

// The container of an effect editor: it draws its component anew whenever the edit-titles form
// changes; the editor's container gives map().
template <class C>
class EffectEditorContainer : public unaflow::Container<AppState, C> {
public:
    using unaflow::Container<AppState, C>::Container;

protected:
    unaflow::Scope<AppState> scope() const override { return unaflow::Scope<AppState>::of(&AppState::editTitlesForm); }
};

}  // namespace tessaloom
