/*
 * Turns the stored state of one plugin into the props its page draws, and the page's gestures back
 * into store actions. A state change in the scope leads to map(), which reads the page's values
 * through PluginDetailsPage and pairs them with callbacks that look up or dispatch at the moment
 * they are called. Loading sends the page's opening group for id_, and disappearing resets the
 * shared form unless it already belongs to another plugin.
 */
#include "Modules/PluginDetails/UI/PluginDetailsContainer.h"

#include <utility>

#include "Code/Common/Actions/AnalyticsActions.h"
#include "Modules/PluginDetails/PluginDetailsPage.h"
#include "Platform/BundleInfo.h"
#include "Platform/Workspace.h"
#include "Unaflow/actions/ResetForm.h"

namespace tessaloom {

PluginDetailsContainer::PluginDetailsContainer(std::shared_ptr<Store> store, Plugin::Id id, QWidget* parent)
    : Container(std::move(store), parent), id_(id) {
    setObjectName(QStringLiteral("pluginDetailsContainer"));
}

// Removed with its page, which sends no hide event: the form is reset all the same.
PluginDetailsContainer::~PluginDetailsContainer() { disappear(); }

// Names the parts of the state the page follows. A part that map() starts to read belongs here
// too, or the page would not follow its changes.
unaflow::Scope<AppState> PluginDetailsContainer::scope() const {
    // The signed-in user too: a user who signs in through the page's sheet installs with the next tap.
    return unaflow::Scope<AppState>::of(&AppState::allPlugins, &AppState::pluginDetailsForm, &AppState::allPluginPreviewSections,
                                        &AppState::downloadForm, &AppState::userForm);
}

// Values are taken from the given state, while the callbacks ask the store again when they run, so
// they answer with what is current then. Props equality compares the values and leaves the
// callbacks out, so anything that must redraw the page needs a value of its own.
PluginDetailsContainer::Props PluginDetailsContainer::map(const AppState& state) const {
    const auto page = PluginDetailsPage::read(state, id_);
    const std::shared_ptr<Store> store = this->store();
    // The callbacks that look up or dispatch hold the store weakly and do nothing, or return none,
    // once it is gone. The router and makeSection keep it strongly, because the screens they build
    // need a store.
    std::weak_ptr<Store> weak = store;
    const Plugin::Id id = id_;

    Props props;
    props.plugin = page.plugin;
    props.sections = page.sections;
    props.sectionById = [weak](const PluginPreviewSection::Id& section) -> std::optional<PluginPreviewSection> {
        const auto strong = weak.lock();
        if (!strong) return std::nullopt;
        const auto state = strong->state();
        const auto& byId = state->allPluginPreviewSections.byId.get();
        const auto found = byId.find(section);
        if (found == byId.end()) return std::nullopt;
        return found->second;
    };
    // An identifier without a stored section is skipped, so sectionValues can be shorter than
    // sections: three identifiers with one not stored yet give two values. The two lists must not
    // be paired by index.
    for (const auto& section : page.sections) {
        if (auto found = props.sectionById(section)) props.sectionValues.push_back(std::move(*found));
    }
    props.loadMoreSections = [weak] {
        if (auto strong = weak.lock()) PluginDetailsPage::loadNewPageIfNeeded(*strong);
    };
    props.recommendations = page.recommendations;
    props.isInstalled = page.isInstalled;
    props.toggleInstall = [weak, id] {
        if (auto strong = weak.lock()) PluginDetailsPage::toggleInstall(id, *strong);
    };
    props.installingProgress = [weak](const Plugin::Id& plugin) -> std::optional<double> {
        const auto strong = weak.lock();
        if (!strong) return std::nullopt;
        const auto state = strong->state();
        const auto& progress = state->downloadForm.currentDownloadingProgress;
        const auto found = progress.find(plugin);
        return found == progress.end() ? std::nullopt : std::optional<double>(found->second);
    };
    // The progress as a plain value: a download moving from 0.4 to 0.5 makes the props differ,
    // which the callback alone could not do.
    props.installProgress = props.installingProgress(id);
    props.downloadFailures = state.downloadForm.failureCount(id);
    props.alertStatus = store->binding(&AppState::pluginDetailsForm, PluginDetailsFormFields::alert());
    props.alert = page.alert;
    props.main = store->runtime().main;
    props.isUserLoggedIn = page.isUserLoggedIn;
    // Copied into the two callbacks below, so they report the name as it was at mapping time, or
    // an empty one when the plugin is not stored.
    const std::string name = page.plugin ? page.plugin->name : std::string();
    props.userGuideButton = [weak, id, name] {
        if (auto strong = weak.lock()) strong->dispatch(Actions::ApluginUserGuide{id, name});
    };
    props.contactSupportButton = [weak, id, name] {
        if (auto strong = weak.lock()) strong->dispatch(Actions::ApluginContactSupport{id, name});
    };
    // The page is shown again after a page opened over it went: its sections and recommendations
    // were replaced by that page's, so they are asked for again.
    props.pageReturned = [weak, id] {
        // The group is built from the state at the time of the return, not from the one that was
        // mapped.
        if (auto strong = weak.lock()) strong->dispatch(PluginDetailsPage::didLoadGroup(*strong->state(), id, false));
    };
    props.openCaptions = [weak] {
        if (auto strong = weak.lock()) PluginDetailsPage::openCaptions(*strong);
    };
    props.router = unaflow::Router<PluginDetailsRoutingViews>(PluginDetailsRoutingViews{store});
    // The view is created without a parent, so the caller has to place it in its own widget tree.
    props.makeSection = [store](const Section& section, SectionView::Actions actions, const QFont& titleFont) -> QWidget* {
        return new SectionView(store, section, std::move(actions), titleFont);
    };
    props.workspace = platform::Workspace::current();
    props.contactFormURL = platform::BundleInfo::main().string("CONTACT_FORM_URL").value_or("");
    return props;
}

void PluginDetailsContainer::onContainerDidLoad(Store& store) {
    store.dispatch(PluginDetailsPage::didLoadGroup(*store.state(), id_));
}

void PluginDetailsContainer::onContainerDisappear(Store& store) {
    // A page that goes after the page under it loaded again (a recommended plugin's page, slid away)
    // leaves that page's form alone.
    const auto& shown = store.state()->pluginDetailsForm.plugin;
    // With plugin 7 in the form, the closing page of plugin 9 stops here and the page of 7 goes on
    // to reset. A form that names no plugin is reset as well.
    if (shown && *shown != id_) return;
    store.dispatch(unaflow::Actions::ResetForm<PluginDetailsForm>{});
}

}  // namespace tessaloom
