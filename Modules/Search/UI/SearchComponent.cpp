/*
 * Builds the search results screen and keeps it in step with its props. The first setProps creates
 * the navigation view, whose callback builds the page; each setProps then refreshes the lists and
 * the alert. Clicking a card goes through open, which stores a route that the navigation view
 * reads through a binding. Props must be set before the page is built, because the building code
 * reads them.
 */
#include "Modules/Search/UI/SearchComponent.h"

#include <iostream>

#include <QLabel>
#include <QVBoxLayout>

#include "AccessibilityIds/CatalogLists.h"
#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/CatalogListBlock.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

namespace {

QString searchText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

QLabel* searchLabel(const QString& text, const QFont& font, const char* colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // A QLabel detects the format by default and would render text that looks like HTML as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    // palette() returns a const reference, so a copy is changed and set back.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qColor(colour));
    label->setPalette(palette);
    return label;
}

}  // namespace

// setProps adds the navigation view to layout(), so the layout must exist once this call returns.
SearchComponent::SearchComponent() { CatalogListsPage::prepareScreen(*this); }

// Defined here because the header only forward-declares AlertPresenter, and destroying the
// unique_ptr needs the complete type.
SearchComponent::~SearchComponent() = default;

void SearchComponent::setProps(const Props& props) {
    // Stored before anything else, since the navigation view takes its router from props_ and
    // buildPage reads the grid maker from it.
    props_ = props;
    // Created once, with the router of the first props; later calls do not pass it a new one. The
    // binding lets the navigation view write to the same presentRoute_ that open sets.
    if (!navigation_) {
        navigation_ = new StackNavigationView<SearchRoutingViews>(
            props_->router,
            unaflow::Binding<std::optional<Route>>([this] { return presentRoute_; },
                                                   [this](const std::optional<Route>& route) { presentRoute_ = route; }),
            [this] { return buildPage(); }, true, true, nullptr, this);
        layout()->addWidget(navigation_);
    }
    refreshLists();
    // The presenter is made from the first props that carry an executor and is kept from then on,
    // with that binding. Until then the alert is skipped.
    if (!alert_ && props_->main) alert_ = std::make_unique<unaflow::AlertPresenter>(this, props_->alertStatus, props_->main);
    if (alert_) alert_->reconcile();
}

QWidget* SearchComponent::buildPage() {
    // Must be set before buildNoResults runs, which parents its view to page_->widget().
    page_ = new CatalogListsPage;
    auto* column = page_->column();

    title_ = searchLabel(searchText("search_title"), Font::of(FontSpec{FontFace::sourceSansProBold, 50}), "grey90", page_->widget());
    column->addWidget(title_);
    column->addSpacing(15);

    const QFont blockFont = Font::of(FontSpec{FontFace::sourceSansProSemiBold, 20});
    // The load-more callbacks look into props_ when they are called instead of copying the
    // function, so blocks that are built once still use the callback of the latest props.
    auto* categories = page_->makeCategoriesBlock(
        searchText("search_categories"), blockFont, [this](const Category::Id& id) { open(Route::categoryDetails(id)); },
        [this] {
            if (props_ && props_->loadMoreActionCategories) props_->loadMoreActionCategories();
        });
    AccessibilityIds::setAccessiblityScreen(*categories->title(), AccessibilityIds::Screens::search);
    // The space under the block goes with it when it hides.
    categories->setContentsMargins(0, 0, 0, 40);
    column->addWidget(categories);

    auto* plugins = page_->makePluginsBlock(
        searchText("search_plugins"), blockFont, props_->makePluginsGrid,
        [this](const Plugin::Id& id, const PluginActions& action) {
            // Only openDetails leads to a page; any other kind of action is ignored here.
            if (action.kind == PluginActions::Case::openDetails) open(Route::pluginDetails(id));
        },
        [this] {
            if (props_ && props_->loadMoreActionPlugins) props_->loadMoreActionPlugins();
        },
        nullptr);
    column->addWidget(plugins);

    noResults_ = buildNoResults();
    column->addWidget(noResults_);
    // The stretch takes up spare height, so short results stay at the top of the column.
    column->addStretch(1);
    return page_;
}

QWidget* SearchComponent::buildNoResults() {
    auto* view = new QWidget(page_->widget());
    AccessibilityIds::setAccessiblityId(*view, AccessibilityIds::CatalogLists::noResults);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* image = new QLabel(view);
    image->setPixmap(AssetCatalog::pixmap("imgNoresults", {}, std::nullopt, devicePixelRatioF()));
    image->setAlignment(Qt::AlignCenter);
    column->addWidget(image);
    column->addSpacing(24);
    auto* title = searchLabel(searchText("search_placeholderTitle"), Font::of(FontSpec{FontFace::sourceSansProSemiBold, 20}),
                              "grey90", view);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(6);
    auto* description = searchLabel(searchText("search_placeholderDescription"),
                                     Font::of(FontSpec{FontFace::sourceSansProRegular, 16}), "grey70", view);
    description->setAlignment(Qt::AlignCenter);
    column->addWidget(description);
    return view;
}

void SearchComponent::refreshLists() {
    // page_ is set by the navigation view's callback; until that has run there is nothing to fill.
    if (!page_) return;
    // Both counts are needed before the message can be decided. With 0 categories and 3 plugins
    // the category block hides, the plugin block shows and the message stays hidden; only 0 and 0
    // bring it up.
    const int categories = page_->showCategories(props_->shownCategories, props_->isFirstLoadingCategories);
    const int plugins = page_->showPlugins(props_->shownPlugins, props_->isFirstLoadingPlugins, true);
    page_->categoriesBlock()->setVisible(categories > 0);
    page_->pluginsBlock()->setVisible(plugins > 0);
    noResults_->setVisible(categories == 0 && plugins == 0);
}

void SearchComponent::open(const Route& route) {
    // The route is stored before the refresh because the navigation view reads it through its
    // binding.
    presentRoute_ = route;
    if (navigation_) navigation_->refresh();
}

}  // namespace tessaloom
