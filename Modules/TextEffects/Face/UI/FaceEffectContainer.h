#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/TextEffects/Face/UI/FaceEffectComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the face (the letters' own fill) editor to `faceEffect` of the edit-titles form: each binding reads its field from the
// store at every read, and each write is one field update on that field alone.
class FaceEffectContainer final : public unaflow::Container<AppState, FaceEffectComponent> {
public:
    explicit FaceEffectContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
