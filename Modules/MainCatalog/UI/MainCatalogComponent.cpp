/*
 * Draws the catalog's start page from the latest props and asks for more sections as the user
 * scrolls. The first setProps creates the navigation with buildPage as its page builder; later
 * calls bring the rows up to date and refresh the navigation. rebuildRows compares the wanted
 * sections with those shown and then queues checkLastSectionAppeared, which calls loadMoreAction;
 * newly loaded sections come back through setProps. Clicks on a row go through rowActions to the
 * route binding or the side bar callback.
 */
#include "Modules/MainCatalog/UI/MainCatalogComponent.h"

#include <iostream>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "AccessibilityIds/CatalogPages.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/CategoriesGrid.h"
#include "Code/Common/CustomViews/UI/PluginsGrid.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/SizeReader.h"
#include "Code/Common/UI/StyledButton.h"
#include "Modules/MainCatalog/UI/CatalogPageParts.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

using CatalogId = AccessibilityIds::CatalogPages;

namespace {

constexpr int mainCatalogSideInset = 50;
constexpr int mainCatalogSectionSpacing = 60;

// The label is returned without a parent; the layout it is added to gives it one.
QLabel* mainCatalogLabel(const char* key, FontFace face, int size, const char* colour) {
    auto* label = new QLabel(QString::fromStdString(platform::Localizer::localized(key)));
    label->setFont(catalogFont(face, size));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qColor(colour));
    label->setPalette(palette);
    return label;
}

// A placeholder row is drawn as grey shapes: its title, its "show more" and each of its cards.
void redactSectionRow(CatalogRedaction& redaction, QWidget* row) {
    // The row factory promises only a QWidget, so a row of another type is covered as a whole.
    auto* section = dynamic_cast<SectionView*>(row);
    if (!section) {
        redaction.cover(row);
        return;
    }
    redaction.cover(section->title());
    if (section->showMore()) redaction.cover(section->showMore());
    redaction.coverCells(section->pluginsGrid());
    redaction.coverCells(section->categoriesGrid());
}

}  // namespace

// The navigation is not made here because its router arrives with the first props.
MainCatalogComponent::MainCatalogComponent() {
    setObjectName(QStringLiteral("mainCatalogComponent"));
    outer_ = catalogScreenColumn(this);
    redaction_ = new CatalogRedaction(this);
}

// Defined here because the header only forward-declares AlertPresenter, and the unique_ptr needs
// the complete type to delete it.
MainCatalogComponent::~MainCatalogComponent() = default;

// The new props are stored before anything else runs, since the page builder, the route binding
// and the row actions all read props_ through this object.
void MainCatalogComponent::setProps(const Props& props) {
    const bool first = !hasProps_;
    props_ = props;
    hasProps_ = true;
    if (first) {
        // The deferred binding looks up props_.presentRoute when it is used, so the navigation
        // follows the binding of later props too.
        navigation_ = new StackNavigationView<MainCatalogRoutingViews>(
            props_.router, unaflow::Binding<std::optional<Route>>::deferred([this] { return props_.presentRoute; }),
            [this] { return buildPage(); }, true, true, nullptr, this);
        outer_->addWidget(navigation_);
    } else {
        rebuildRows();
        navigation_->refresh();
    }
    presentCatalogAlert(alert_, this, props_.alertStatus, props_.main);
}

// Builds the page without a parent and hands it to the navigation. The pointers to the scroll area
// and the sections column then refer to this newest page.
QWidget* MainCatalogComponent::buildPage() {
    auto* page = new QWidget;
    AccessibilityIds::setAccessiblityId(*page, CatalogId::catalogPage);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(page);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so the word-wrapped labels break their lines and no
    // horizontal scroll bar is needed.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll_);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(mainCatalogSideInset, 40, mainCatalogSideInset, 50);
    column->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setSpacing(14);
    QLabel* title = mainCatalogLabel("mainCatalog_title", FontFace::sourceSansProBold, 50, "white");
    AccessibilityIds::setAccessiblityScreen(*title, AccessibilityIds::Screens::mainCatalog);
    header->addWidget(title);
    QLabel* description = mainCatalogLabel("mainCatalog_description", FontFace::sourceSansProSemiBold, 20, "grey70");
    AccessibilityIds::setAccessiblityId(*description, CatalogId::catalogDescription);
    header->addWidget(description);
    // The sections follow the header directly: the column has no spacing of its own.
    column->addLayout(header);

    sectionsColumn_ = new QWidget(content);
    AccessibilityIds::setAccessiblityId(*sectionsColumn_, CatalogId::catalogSections);
    sectionsLayout_ = new QVBoxLayout(sectionsColumn_);
    sectionsLayout_->setContentsMargins(0, 0, 0, 0);
    sectionsLayout_->setSpacing(mainCatalogSectionSpacing);
    column->addWidget(sectionsColumn_);
    // Takes up the spare height, so a short list of sections stays at the top.
    column->addStretch(1);
    scroll_->setWidget(content);

    QObject::connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkLastSectionAppeared(); });
    // A resize can bring the last section into view without any scrolling, so the size is watched
    // as well as the scroll bar.
    readSize(page, [this](QSize) { checkLastSectionAppeared(); });

    // The recorded rows belong to an earlier page. Forgetting them makes rebuildRows fill the new,
    // empty layout instead of finding nothing to change.
    rows_.clear();
    shownSections_.clear();
    showsPlaceholders_ = false;
    redaction_->clear();
    rebuildRows();
    return page;
}

SectionView::Actions MainCatalogComponent::rowActions(const Section::Id& id) {
    SectionView::Actions actions;
    auto* self = this;
    // The route is written first and the navigation refreshed afterwards, so that it reads the new
    // value. props_ is read at the time of the click, not when the row was made.
    const auto present = [self](const Route& route) {
        self->props_.presentRoute.set(route);
        if (self->navigation_) self->navigation_->refresh();
    };
    // Opening details pushes a page and a plugin type switches the side bar; any other kind of
    // action is only logged.
    actions.pluginAction = [self, present](const Plugin::Id& plugin, const PluginActions& action) {
        std::cout << "Main catalog: " << action.description() << std::endl;
        if (action.kind == PluginActions::Case::openDetails) {
            present(Route::pluginDetails(plugin));
        } else if (action.kind == PluginActions::Case::pluginType && self->props_.updateSideBarSegment) {
            self->props_.updateSideBarSegment(action.type);
        }
    };
    actions.categoryAction = [present](const Category::Id& category) { present(Route::categoryDetails(category)); };
    // The id is captured by copy because the reference passed in may not outlive this call.
    actions.showMoreAction = [present, id] { present(Route::sectionDetails(id)); };
    actions.loadMoreAction = [] {};  // the catalog does not page inside a section
    return actions;
}

// Leaves the rows alone when nothing changed, appends when the shown sections are an unchanged
// beginning of the wanted ones, and otherwise builds all rows anew. With A, B shown, A, B, C adds
// only C, while B, A or a changed A replaces everything.
void MainCatalogComponent::rebuildRows() {
    // Null until buildPage has run, and again once that page is destroyed; buildPage calls this
    // method itself when the layout is ready.
    if (!sectionsLayout_) return;
    const bool placeholders = props_.isFirstLoading;
    std::vector<Section> wanted = placeholders ? Section::placeholders() : catalogLookUp(props_.sections, props_.sectionById);
    if (placeholders == showsPlaceholders_ && wanted == shownSections_ && rows_.size() == wanted.size()) return;

    // The size test must come before std::equal, which reads as many elements of wanted as there
    // are shown sections.
    const bool appends = placeholders == showsPlaceholders_ && !placeholders && wanted.size() > shownSections_.size() &&
                         std::equal(shownSections_.begin(), shownSections_.end(), wanted.begin());
    if (!appends) {
        // The redaction lets go of the old rows before they are removed.
        redaction_->setActive(false);
        redaction_->clear();
        for (auto& row : rows_) {
            if (row) {
                sectionsLayout_->removeWidget(row);
                row->hide();
                // Deletion waits for the event loop because a rebuild can start from a click
                // inside one of these rows; hiding takes the row off the screen meanwhile.
                row->deleteLater();
            }
        }
        rows_.clear();
        shownSections_.clear();
    }
    const QFont titleFont = catalogFont(FontFace::sourceSansProBold, 38);
    // Starts at 0 after a full rebuild; when appending to two shown sections it starts at 2.
    for (std::size_t i = shownSections_.size(); i < wanted.size(); ++i) {
        const Section& section = wanted[i];
        SectionView::Actions actions;
        if (placeholders) {
            // Nothing on a placeholder answers, whatever reaches it.
            actions.pluginAction = [](const Plugin::Id&, const PluginActions&) {};
            actions.categoryAction = [](const Category::Id&) {};
            actions.showMoreAction = [] {};
            actions.loadMoreAction = [] {};
        } else {
            actions = rowActions(section.id);
        }
        // Without a factory an empty widget stands in, so there is still one row for each section.
        QWidget* row = props_.makeSection ? props_.makeSection(section, std::move(actions), titleFont) : new QWidget;
        AccessibilityIds::setAccessiblityId(*row, CatalogId::catalogSectionRow);
        // checkLastSectionAppeared reads this property to recognise the last row, whatever its
        // widget type.
        row->setProperty("sectionId", QVariant::fromValue<qlonglong>(section.id.value));
        if (auto* sectionRow = dynamic_cast<SectionView*>(row)) {
            // A section of unknown kind shows its title alone: its own page would list nothing.
            if (section.itemsType == SectionType::undefined && sectionRow->showMore()) sectionRow->showMore()->hide();
            fitCatalogRowTitle(sectionRow, sectionRow->title(), sectionRow->showMore());
        }
        sectionsLayout_->addWidget(row);
        if (placeholders) redactSectionRow(*redaction_, row);
        rows_.emplace_back(row);
    }
    shownSections_ = std::move(wanted);
    showsPlaceholders_ = placeholders;
    redaction_->setActive(placeholders);
    sectionsColumn_->setAttribute(Qt::WA_TransparentForMouseEvents, placeholders);
    // A different last row may ask for more at once. If section 7 had asked and 8 is now last, the
    // memory is cleared; if 7 is still last, it stays and does not ask again.
    if (lastAppeared_ && (rows_.empty() || placeholders || rows_.back()->property("sectionId").toLongLong() != lastAppeared_->value)) {
        lastAppeared_.reset();
    }
    // Runs from the event loop, so loadMoreAction is not called in the middle of setProps. The
    // timer is dropped if this component is destroyed first.
    QTimer::singleShot(0, this, [this] { checkLastSectionAppeared(); });
}

// lastAppeared_ works as a latch: it is set when the last row comes into view and cleared when
// that row leaves, so one appearance asks once however many scroll events arrive.
void MainCatalogComponent::checkLastSectionAppeared() {
    if (showsPlaceholders_ || rows_.empty() || !rows_.back() || !scroll_) return;
    // Rows added a moment ago have no place yet: lay the page out before judging what is in view.
    if (QLayout* layout = scroll_->widget() ? scroll_->widget()->layout() : nullptr) layout->activate();
    QWidget* last = rows_.back();
    const qint64 lastId = last->property("sectionId").toLongLong();
    // The row's place is taken in viewport coordinates. In a viewport 600 high, a row at y 650 is
    // out of view; scrolling down by 100 puts it at 550, and it counts as visible.
    const QRect inViewport(last->mapTo(scroll_->viewport(), QPoint(0, 0)), last->size());
    const bool visible = last->isVisible() && scroll_->viewport()->rect().intersects(inViewport);
    if (!visible) {
        if (lastAppeared_ && lastAppeared_->value == lastId) lastAppeared_.reset();
        return;
    }
    if (lastAppeared_ && lastAppeared_->value == lastId) return;
    // Set before the callback, so a check triggered from inside it returns early.
    lastAppeared_ = Section::Id{lastId};
    if (props_.loadMoreAction) props_.loadMoreAction();
}

}  // namespace tessaloom
