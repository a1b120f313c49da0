#pragma once

#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/Root/AppState.h"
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

}  // namespace tessaloom
