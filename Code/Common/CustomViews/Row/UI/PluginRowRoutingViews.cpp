#include "Code/Common/CustomViews/Row/UI/PluginRowRoutingViews.h"

#include "Modules/Auth/UI/AuthContainer.h"
#include "Modules/Root/AppState.h"

#include <QPointer>
#include <QWidget>

namespace tessaloom {

QWidget* PluginRowRoutingViews::view(PluginRowRouting::Route route,
                                     const std::shared_ptr<unaflow::EnvironmentStore<AppState>>& store, QWidget* parent) {
    switch (route) {
    case PluginRowRouting::Route::signIn: {
        // The card's sheet holds the switcher; its close action (Esc, the close button, a finished
        // sign-in) closes the sheet, which may already be gone when a late action arrives.
        QPointer<QWidget> sheet = parent;
        return new AuthContainer(store, AuthRouting::Route::Id::signIn, [sheet] {
            if (sheet) sheet->close();
        }, parent);
    }
    }
    return nullptr;
}

}  // namespace tessaloom
