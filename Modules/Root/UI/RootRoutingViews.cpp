#include "Modules/Root/UI/RootRoutingViews.h"

#include <QLabel>

#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Modules/Auth/UI/AuthContainer.h"
#include "Modules/HeaderBar/UI/HeaderBarContainer.h"
#include "Modules/Information/UI/InformationContainer.h"
#include "Modules/MainCatalog/UI/MainCatalogContainer.h"
#include "Modules/Root/AppStore.h"
#include "Modules/Root/UI/StandInScreen.h"
#include "Modules/SideBar/UI/SideBarContainer.h"
#include "Modules/UserLibrary/UI/UserLibraryContainer.h"
#include "Modules/UserProfile/UI/UserProfileContainer.h"
#include "Platform/Localizer.h"

namespace tessaloom {
namespace {

std::unique_ptr<QWidget> standIn(const QString& identity, const QString& title, const QString& detail) {
    auto screen = std::make_unique<StandInScreen>(title, detail);
    screen->setObjectName(identity);
    return screen;
}

QString text(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

}  // namespace

RootRoutingViews::Destination RootRoutingViews::view(const Route& route) const {
    const QString identity = QString::fromStdString(route.id());
    switch (route.kind()) {
        case Route::Case::search:
            return standIn(identity, QStringLiteral("Search"),
                           QStringLiteral("Results for \u201C%1\u201D appear here.").arg(QString::fromStdString(route.query())));
        case Route::Case::auth:
            // Shown in place, not presented: there is no presentation for its screens to close.
            if (const auto store = appStore()) return std::make_unique<AuthContainer>(store, AuthRouting::Route::Id::signUp, nullptr);
            return standIn(identity, QStringLiteral("Create an account"), QStringLiteral("No store to follow."));
        case Route::Case::mainCatalog:
            if (const auto store = appStore()) {
                auto catalog = std::make_unique<MainCatalogContainer>(store);
                catalog->setObjectName(identity);
                return catalog;
            }
            return standIn(identity, QStringLiteral("Main catalog"), QStringLiteral("No store to follow."));
        case Route::Case::titles:
            return standIn(identity, text("sideBar_titles"), QStringLiteral("Title plugins appear here."));
        case Route::Case::effects:
            return standIn(identity, text("sideBar_effects"), QStringLiteral("Effect plugins appear here."));
        case Route::Case::transactions:
            return standIn(identity, text("sideBar_transactions"), QStringLiteral("Transition plugins appear here."));
        case Route::Case::myLibrary:
            if (const auto store = appStore()) {
                auto library = std::make_unique<UserLibraryContainer>(store, ScreenType::app);
                library->setObjectName(identity);
                return library;
            }
            return standIn(identity, QStringLiteral("My library"), QStringLiteral("No store to follow."));
        case Route::Case::settings: {
            if (const auto store = appStore()) {
                auto information = std::make_unique<InformationContainer>(store);
                information->setObjectName(QStringLiteral("information"));
                information->setAccessibleName(QStringLiteral("information"));
                return information;
            }
            return standIn(QStringLiteral("information"), QStringLiteral("Information"), QStringLiteral("No store to follow."));
        }
        case Route::Case::help: {
            auto label = std::make_unique<QLabel>(text("help"));
            label->setAlignment(Qt::AlignCenter);
            label->setObjectName(QStringLiteral("help"));
            label->setAccessibleName(QStringLiteral("help"));
            return label;
        }
        case Route::Case::headerBar:
            if (const auto store = appStore()) return std::make_unique<HeaderBarContainer>(store);
            return standIn(identity, QStringLiteral("Header bar"), QStringLiteral("No store to follow."));
        case Route::Case::userProfile:
            if (const auto store = appStore()) return std::make_unique<UserProfileContainer>(store);
            return standIn(identity, QStringLiteral("Profile"), QStringLiteral("No store to follow."));
        case Route::Case::sideBar:
            if (const auto store = appStore()) return std::make_unique<SideBarContainer>(store);
            return standIn(identity, QStringLiteral("Side bar"), QStringLiteral("No store to follow."));
    }
    return nullptr;
}

}  // namespace tessaloom
