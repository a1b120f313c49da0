/*
 * Creates the navigation once, on the first props, and afterwards pushes new values into the
 * widgets it kept. setProps stores the props before anything else, because the closures given to
 * the blocks and the sort picker read props_ when they run. Taps on cards end in open, which
 * records the route that the navigation's binding reads.
 */
#include "Modules/PluginType/UI/PluginTypeComponent.h"

#include <QLabel>
#include <QVBoxLayout>

#include "AccessibilityIds/CatalogLists.h"
#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/CatalogListBlock.h"
#include "Code/Common/UI/Font.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

namespace {

AccessibilityIds::Screens pluginTypeScreen(PluginType type) {
    switch (type) {
        case PluginType::title: return AccessibilityIds::Screens::titles;
        case PluginType::effect: return AccessibilityIds::Screens::effects;
        case PluginType::transition: return AccessibilityIds::Screens::transactions;
    }
    // Covers a value that matches no enumerator; the switch has no default.
    return AccessibilityIds::Screens::titles;
}

QString allOfTypeTitle(PluginType type) {
    return QString::fromStdString(platform::Localizer::localized("common_all") + " " + localizedName(type));
}

}  // namespace

PluginTypeComponent::PluginTypeComponent() { CatalogListsPage::prepareScreen(*this); }

// Defined here, where AlertPresenter is a complete type: the header only forward declares it, and
// unique_ptr needs the full type to delete it.
PluginTypeComponent::~PluginTypeComponent() = default;

void PluginTypeComponent::setProps(const Props& props) {
    // Must be compared before props_ is overwritten. On the first call props_ is empty, so this is
    // false and buildPage sets the titles from the type itself.
    const bool typeChanged = props_ && props_->pluginType != props.pluginType;
    props_ = props;
    if (!navigation_) {
        // The binding makes presentRoute_ the one place where the route is kept, for open and for
        // the navigation alike. The router is the one from the first props.
        navigation_ = new StackNavigationView<PluginTypeRoutingViews>(
            props_->router,
            unaflow::Binding<std::optional<Route>>([this] { return presentRoute_; },
                                                   [this](const std::optional<Route>& route) { presentRoute_ = route; }),
            [this] { return buildPage(); }, true, true, nullptr, this);
        layout()->addWidget(navigation_);
    } else if (typeChanged) {
        title_->setText(QString::fromStdString(localizedName(props_->pluginType)));
        AccessibilityIds::setAccessiblityScreen(*title_, pluginTypeScreen(props_->pluginType));
        page_->pluginsBlock()->setTitle(allOfTypeTitle(props_->pluginType));
    }
    refreshLists();
    // Made on the first props that bring an executor and then kept; later calls only reconcile it.
    if (!alert_ && props_->main) alert_ = std::make_unique<unaflow::AlertPresenter>(this, props_->alertStatus, props_->main);
    if (alert_) alert_->reconcile();
}

// Needs props_ to be set. The page, title and picker pointers kept here do not own their widgets;
// they let later props update them without a rebuild.
QWidget* PluginTypeComponent::buildPage() {
    page_ = new CatalogListsPage;
    page_->column()->setSpacing(50);
    const PluginType type = props_->pluginType;

    auto* categories = page_->makeCategoriesBlock(
        QString::fromStdString(localizedName(type)), Font::of(FontSpec{FontFace::sourceSansProBold, 50}),
        [this](const Category::Id& id) { open(Route::categoryDetails(id)); },
        [this] {
            // Looks the action up at the time of the call, so newer props take effect without
            // rebuilding the block.
            if (props_ && props_->loadMoreActionCategories) props_->loadMoreActionCategories();
        });
    title_ = categories->title();
    AccessibilityIds::setAccessiblityScreen(*title_, pluginTypeScreen(type));

    // The sort menu sits at the block's top trailing corner, 6 points down.
    auto* sortCorner = new QWidget;
    auto* sortCornerLayout = new QVBoxLayout(sortCorner);
    sortCornerLayout->setContentsMargins(0, 6, 0, 0);
    sortPicker_ = new CustomPicker<PluginSortedType>(
        std::vector<PluginSortedType>(allPluginSortedTypes.begin(), allPluginSortedTypes.end()),
        unaflow::Binding<PluginSortedType>([this] { return props_ ? props_->sortBy.get() : PluginSortedType::newest; },
                                           [this](const PluginSortedType& order) {
                                               // The order is written through the props' binding
                                               // and not stored in this class, so the getter above
                                               // keeps answering from the same source.
                                               if (props_) props_->sortBy.set(order);
                                           }),
        5, sortCorner);
    AccessibilityIds::setAccessiblityId(*sortPicker_, AccessibilityIds::CatalogLists::sortPicker);
    sortCornerLayout->addWidget(sortPicker_);

    auto* plugins = page_->makePluginsBlock(
        allOfTypeTitle(type), Font::of(FontSpec{FontFace::sourceSansProBold, 38}), props_->makePluginsGrid,
        [this](const Plugin::Id& id, const PluginActions& action) {
            // Other kinds of card action do not navigate and are ignored here.
            if (action.kind == PluginActions::Case::openDetails) open(Route::pluginDetails(id));
        },
        [this] {
            if (props_ && props_->loadMoreActionPlugins) props_->loadMoreActionPlugins();
        },
        sortCorner);

    page_->column()->addWidget(categories);
    page_->column()->addWidget(plugins);
    // The stretch takes the spare height, so short lists stay at the top.
    page_->column()->addStretch(1);
    return page_;
}

void PluginTypeComponent::refreshLists() {
    if (!page_) return;
    page_->showCategories(props_->shownCategories, props_->isFirstLoadingCategories);
    page_->showPlugins(props_->shownPlugins, props_->isFirstLoadingPlugins, true);
    sortPicker_->refresh();
}

// The route is stored before the refresh, since the navigation finds it by reading presentRoute_
// through its binding.
void PluginTypeComponent::open(const Route& route) {
    presentRoute_ = route;
    if (navigation_) navigation_->refresh();
}

}  // namespace tessaloom
