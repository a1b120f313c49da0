#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/TextBackground/UI/TextBackgroundComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the text background section to the edit-titles form: the on/off flag, the colour and the
// box's width, height and corner radius, each read from the store at every read and written with
// one field update of its own form field.
class TextBackgroundContainer final : public unaflow::Container<AppState, TextBackgroundComponent> {
public:
    explicit TextBackgroundContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
