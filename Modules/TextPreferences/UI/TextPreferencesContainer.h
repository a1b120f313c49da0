#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/TextEffects/FontStyles.h"
#include "Modules/TextPreferences/UI/TextPreferencesComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the text preferences panel to the edit-titles form. Size, style, alignment, line spacing,
// tracking and baseline read their field from the store at every read and write it with one field
// update; the family's writer sends the family change (family, then the family's styles and its
// first style when it has any) as one group. On load it fills the style list of the form's family.
// The styles come from `fonts` (the machine's fonts unless given).
class TextPreferencesContainer final : public unaflow::Container<AppState, TextPreferencesComponent> {
public:
    explicit TextPreferencesContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr,
                                      std::shared_ptr<const FontCatalogue> fonts = nullptr);

    void updatePosition(Axis axis, double value) const;
    void resetAllPreferences() const;

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;

private:
    std::shared_ptr<const FontCatalogue> fonts_;
};

}  // namespace tessaloom
