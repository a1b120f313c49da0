#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "Code/Common/Analytics/AnalyticsReducer.h"
#include "Code/Common/Catalog/CatalogForms.h"
#include "Code/Common/Entities/AllCategories.h"
#include "Code/Common/Entities/AllPluginPreviewSections.h"
#include "Code/Common/Entities/AllPluginPreviews.h"
#include "Code/Common/Entities/AllPlugins.h"
#include "Code/Common/Entities/AllSections.h"
#include "Modules/Auth/AuthFlow.h"
#include "Modules/Auth/AuthForm.h"
#include "Modules/Captions/Middlewares/FCPXMLConvertionFlow.h"
#include "Modules/CategoryDetails/CategoryDetailsFlow.h"
#include "Modules/CategoryDetails/CategoryDetailsForm.h"
#include "Modules/EditEmail/EditEmailFlow.h"
#include "Modules/EditEmail/EditEmailForm.h"
#include "Modules/EditName/EditNameFlow.h"
#include "Modules/EditName/EditNameForm.h"
#include "Modules/EditPassword/EditPasswordFlow.h"
#include "Modules/EditPassword/EditPasswordForm.h"
#include "Modules/EditTitles/EditTitlesFlow.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/ForgotPassword/ForgotPasswordFlow.h"
#include "Modules/ForgotPassword/ForgotPasswordForm.h"
#include "Modules/GenerateCaptions/GenerateCaptionsFlow.h"
#include "Modules/GenerateCaptions/GenerateCaptionsForm.h"
#include "Modules/HeaderBar/HeaderBarFlow.h"
#include "Modules/HeaderBar/HeaderBarForm.h"
#include "Modules/Information/InformationFlow.h"
#include "Modules/Information/InformationForm.h"
#include "Modules/MainCatalog/MainCatalogFlow.h"
#include "Modules/MainCatalog/MainCatalogForm.h"
#include "Modules/MediaGallery/MediaGalleryFlow.h"
#include "Modules/MediaGallery/MediaGalleryForm.h"
#include "Modules/PluginDetails/PluginDetailsFlow.h"
#include "Modules/PluginDetails/PluginDetailsForm.h"
#include "Modules/PluginType/PluginTypeCategoriesFlow.h"
#include "Modules/PluginType/PluginTypeForm.h"
#include "Modules/PluginType/PluginTypePluginsFlow.h"
#include "Modules/PreviewDetails/PreviewDetailsFlow.h"
#include "Modules/PreviewDetails/PreviewDetailsForm.h"
#include "Modules/Root/AppServices.h"
#include "Modules/Root/DownloadForm.h"
#include "Modules/Root/RootFlow.h"
#include "Modules/Root/RootForm.h"
#include "Modules/Root/UserForm.h"
#include "Modules/Search/SearchCategoriesFlow.h"
#include "Modules/Search/SearchForm.h"
#include "Modules/Search/SearchPluginsFlow.h"
#include "Modules/SectionDetails/SectionDetailsFlow.h"
#include "Modules/SectionDetails/SectionDetailsForm.h"
#include "Modules/SelectFile/SelectFileForm.h"
#include "Modules/SignIn/SignInFlow.h"
#include "Modules/SignIn/SignInForm.h"
#include "Modules/SignUp/SignUpFlow.h"
#include "Modules/SignUp/SignUpForm.h"
#include "Modules/UserLibrary/UserLibraryFlow.h"
#include "Modules/UserLibrary/UserLibraryForm.h"
#include "Modules/UserProfile/UserProfileFlow.h"
#include "Modules/UserProfile/UserProfileForm.h"

namespace tessaloom {

// The members of AppState in declaration order, as (type, name): listed once here, and used for the
// declarations, forEachPart and the names.
#define TESSALOOM_APP_STATE_MEMBERS(X)                      \
    X(AllSections, allSections)                             \
    X(AllSectionItems, allSectionItems)                     \
    X(AllCategories, allCategories)                         \
    X(AllPlugins, allPlugins)                               \
    X(AllPluginPreviewSections, allPluginPreviewSections)   \
    X(AllPluginPreviews, allPluginPreviews)                 \
    X(AllSettingsLinks, allSettingsLinks)                   \
    X(RootForm, rootForm)                                   \
    X(RootFlow, rootFlow)                                   \
    X(AuthForm, authForm)                                   \
    X(AuthFlow, authFlow)                                   \
    X(SignInForm, signInForm)                               \
    X(SignInFlow, signInFlow)                               \
    X(SignUpForm, signUpForm)                               \
    X(SignUpFlow, signUpFlow)                               \
    X(ForgotPasswordForm, forgotPasswordForm)               \
    X(ForgotPasswordFlow, forgotPasswordFlow)               \
    X(UserForm, userForm)                                   \
    X(MainCatalogForm, mainCatalogForm)                     \
    X(MainCatalogFlow, mainCatalogFlow)                     \
    X(PluginTypeForm, pluginTypeForm)                       \
    X(PluginTypePluginsFlow, pluginTypePluginsFlow)         \
    X(PluginTypeCategoriesFlow, pluginTypeCategoriesFlow)   \
    X(HeaderBarForm, headerBarForm)                         \
    X(HeaderBarFlow, headerBarFlow)                         \
    X(UserProfileForm, userProfileForm)                     \
    X(UserProfileFlow, userProfileFlow)                     \
    X(EditNameForm, editNameForm)                           \
    X(EditNameFlow, editNameFlow)                           \
    X(EditEmailForm, editEmailForm)                         \
    X(EditEmailFlow, editEmailFlow)                         \
    X(EditPasswordForm, editPasswordForm)                   \
    X(EditPasswordFlow, editPasswordFlow)                   \
    X(PluginDetailsForm, pluginDetailsForm)                 \
    X(PluginDetailsFlow, pluginDetailsFlow)                 \
    X(CategoryDetailsForm, categoryDetailsForm)             \
    X(CategoryDetailsFlow, categoryDetailsFlow)             \
    X(MediaGalleryForm, mediaGalleryForm)                   \
    X(MediaGalleryFlow, mediaGalleryFlow)                   \
    X(InformationForm, informationForm)                     \
    X(InformationFlow, informationFlow)                     \
    X(SectionDetailsForm, sectionDetailsForm)               \
    X(SectionDetailsFlow, sectionDetailsFlow)               \
    X(SearchForm, searchForm)                               \
    X(SearchCategoriesFlow, searchCategoriesFlow)           \
    X(SearchPluginsFlow, searchPluginsFlow)                 \
    X(UserLibraryForm, userLibraryForm)                     \
    X(UserLibraryFlow, userLibraryFlow)                     \
    X(PreviewDetailsForm, previewDetailsForm)               \
    X(PreviewDetailsFlow, previewDetailsFlow)               \
    X(DownloadForm, downloadForm)                           \
    X(AnalyticsReducer, analyticsReducer)                   \
    X(GenerateCaptionsForm, generateCaptionsForm)           \
    X(GenerateCaptionsFlow, generateCaptionsFlow)           \
    X(SelectFileForm, selectFileForm)                       \
    X(EditTitlesForm, editTitlesForm)                       \
    X(EditTitlesFlow, editTitlesFlow)                       \
    X(FCPXMLConvertionFlow, fcpxmlConvertionFlow)

// The one state of the application's store: the entity forms, the form and flow of every screen
// and the analytics part. It has no reduction of its own; the store reduces each member listed by
// forEachPart. Only `allPlugins` and `userForm` outlive the process (through the services' storages);
// every other member starts from its initial value at each launch.
//
// Equality compares the members in declaration order and stops at the first difference; the
// analytics part and the flows that hold no data are always equal.
struct AppState {
#define TESSALOOM_APP_STATE_DECLARE(Type, name) Type name;
    TESSALOOM_APP_STATE_MEMBERS(TESSALOOM_APP_STATE_DECLARE)
#undef TESSALOOM_APP_STATE_DECLARE

    static constexpr std::size_t memberCount = 58;
#define TESSALOOM_APP_STATE_COUNT(Type, name) +1
    static_assert((0 TESSALOOM_APP_STATE_MEMBERS(TESSALOOM_APP_STATE_COUNT)) == memberCount);
#undef TESSALOOM_APP_STATE_COUNT

    // The initial value: every member at its initial value, `allPlugins` and `userForm` restored from
    // the services' storages. A services object without the group's defaults (the suite could not
    // be opened) stops the application through platform::FatalError.
    explicit AppState(const AppServices& services);

    // Visits every member in declaration order.
    template <class Visitor>
    void forEachPart(Visitor&& visit) {
#define TESSALOOM_APP_STATE_VISIT(Type, name) visit(name);
        TESSALOOM_APP_STATE_MEMBERS(TESSALOOM_APP_STATE_VISIT)
#undef TESSALOOM_APP_STATE_VISIT
    }
    template <class Visitor>
    void forEachPart(Visitor&& visit) const {
#define TESSALOOM_APP_STATE_VISIT(Type, name) visit(name);
        TESSALOOM_APP_STATE_MEMBERS(TESSALOOM_APP_STATE_VISIT)
#undef TESSALOOM_APP_STATE_VISIT
    }

    // The members' names in declaration order.
    static const std::array<std::string_view, memberCount>& memberNames();

    friend bool operator==(const AppState&, const AppState&) = default;
};

}  // namespace tessaloom
