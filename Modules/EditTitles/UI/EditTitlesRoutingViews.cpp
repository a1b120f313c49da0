/*
 * Builds the panel container for a route, bound to the store these views were given, or to the
 * application's store if none was given. The store is held weakly and locked on each call, so the
 * views do not keep it alive, while the container receives a shared pointer. The result can be
 * null, which callers must allow for.
 */
#include "Modules/EditTitles/UI/EditTitlesRoutingViews.h"

#include "Modules/Root/AppStore.h"
#include "Modules/SubtitlesList/UI/SubtitlesListContainer.h"
#include "Modules/TextBackground/UI/TextBackgroundContainer.h"
#include "Modules/TextEffects/DropShadow/UI/DropShadowEffectContainer.h"
#include "Modules/TextEffects/Face/UI/FaceEffectContainer.h"
#include "Modules/TextEffects/Glow/UI/GlowEffectContainer.h"
#include "Modules/TextEffects/Outline/UI/OutlineEffectContainer.h"
#include "Modules/TextPreferences/UI/TextPreferencesContainer.h"
#include "Modules/TitlesPreview/UI/TitlesPreviewContainer.h"
#include "Modules/TitlesSettings/UI/TitlesSettingsContainer.h"

namespace tessaloom {

EditTitlesRoutingViews::Destination EditTitlesRoutingViews::view(const Route& route) const {
    const std::weak_ptr<Store> none;
    // Tells a store that was never given from one that has expired, since lock() returns null for
    // both. An expired weak pointer still orders differently from an empty one, so given stays
    // true for it and appStore() is not used.
    const bool given = store.owner_before(none) || none.owner_before(store);
    // A given store that has gone builds nothing rather than panels of another store.
    const std::shared_ptr<Store> target = given ? store.lock() : appStore();
    if (!target) return nullptr;
    switch (route) {
        case Route::textPreferences:
            return std::make_unique<TextPreferencesContainer>(target);
        case Route::textBackground:
            return std::make_unique<TextBackgroundContainer>(target);
        case Route::titlesSettings:
            return std::make_unique<TitlesSettingsContainer>(target);
        case Route::titlesPreview:
            return std::make_unique<TitlesPreviewContainer>(target);
        case Route::subtitlesList:
            return std::make_unique<SubtitlesListContainer>(target);
        case Route::outlineEffect:
            return std::make_unique<OutlineEffectContainer>(target);
        case Route::faceEffect:
            return std::make_unique<FaceEffectContainer>(target);
        case Route::glowEffect:
            return std::make_unique<GlowEffectContainer>(target);
        case Route::dropShadowEffect:
            return std::make_unique<DropShadowEffectContainer>(target);
    }
    // Reached only by a value outside the listed routes. With no default case, compilers can warn
    // when a new route lacks its panel.
    return nullptr;
}

}  // namespace tessaloom
