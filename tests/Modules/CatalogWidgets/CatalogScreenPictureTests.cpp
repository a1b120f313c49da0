// Pictures of the main catalog and the category and section pages in every state, drawn from
// fixture props into PNG files under the build folder, for a person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "Modules/CategoryDetails/UI/CategoryDetailsComponent.h"
#include "Modules/MainCatalog/UI/MainCatalogComponent.h"
#include "Modules/Root/AppState.h"
#include "Modules/SectionDetails/UI/SectionDetailsComponent.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/Modules/CatalogWidgets/CatalogWidgetFixtures.h"
#include "tests/support/app/FakeServices.h"

namespace tessaloom {
namespace {

using namespace catalogwidgets;
using AlertStatus = unaflow::AlertBuilder::AlertStatus;

// Each test builds props by hand, gives them to a newly made page component and saves what it
// draws as a PNG. The checks written here are only that the widgets settle and that the file gets
// written; how a picture looks is left to the person. The props helpers turn one fixture vector
// into the id list, the values and the lookup function that a page reads, and failWith adds an
// error alert on top. render shows the page, lets save grab it and closes the alert. SetUp's store
// serves the pages of one test, and the 300 letters below stretch names far past their space.
const std::string longText(300, 'W');

class CatalogScreenPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store comes before any props, because the section maker, the grid makers and
        // failWith take what they need from test_.
        test_ = std::make_unique<unaflow::XCTestStore<AppState>>(AppState(roottest::FakeServices().services()));
        folder_ = QStringLiteral(TESSALOOM_BINARY_DIR "/catalogScreens");
        // Creates missing parent folders too and accepts a folder that exists. QImage::save
        // creates none, so a failure here shows up as a failed save.
        QDir().mkpath(folder_);
    }

    // The page, with the alert's box drawn over its middle when one is shown.
    void save(QWidget& page, const std::string& name) {
        // The store's queued work runs before the widgets settle, since it can still change them
        // and the picture should show the result.
        test_->runUntilIdle();
        settleWidgets();
        QImage picture = page.grab().toImage();
        // A message box is a window of its own, which grabbing the page leaves out, so it is
        // grabbed separately and painted on.
        if (QMessageBox* box = shownAlert(page)) {
            const QImage boxPicture = box->grab().toImage();
            QPainter painter(&picture);
            // Centred across, with a third of the spare height above: on a 1400 by 1100 picture, a
            // 400 by 200 box lands at x 500, y 300. The painter ends with this block, before the
            // picture is saved.
            painter.drawImage((picture.width() - boxPicture.width()) / 2, (picture.height() - boxPicture.height()) / 3, boxPicture);
        }
        const QString file = folder_ + "/" + QString::fromStdString(name) + ".png";
        // The assertion returns from save alone, so render still goes on to close the alert.
        ASSERT_TRUE(picture.save(file)) << file.toStdString();
    }

    // Component cannot be deduced from its nested Props type, so callers name it. A new page for
    // each call keeps one picture's state out of the next.
    template <class Component>
    void render(const typename Component::Props& made, const std::string& name, int height = 1100) {
        SCOPED_TRACE(name);
        Component page;
        page.setProps(made);
        page.resize(1400, height);
        page.show();
        settleWidgets();
        save(page, name);
        // Closes the box while the page still exists; the page is destroyed when this function
        // returns.
        if (auto* box = shownAlert(page)) box->done(0);
    }

    // The parameter is auto so that the props of all three pages fit. The alert is set first
    // because the constant binding is made from it.
    void failWith(auto& made, const char* text) {
        made.alert = AlertStatus::error(std::string(text));
        made.alertStatus = unaflow::Binding<AlertStatus>::constant(made.alert);
        made.main = test_->store()->runtime().main;
    }

    // The ids, the values and the lookup come from the same vector, so each listed section can be
    // found. The section maker captures this, so the props must not be used after the fixture is
    // gone.
    MainCatalogComponent::Props catalogProps(std::vector<Section> sections, bool firstLoading = false) {
        MainCatalogComponent::Props made;
        for (const auto& section : sections) made.sections.push_back(section.id);
        made.sectionValues = sections;
        made.sectionById = fixtureLookup(sections, [](const Section& section) { return section.id; });
        made.isFirstLoading = firstLoading;
        made.makeSection = [this](const Section& section, SectionView::Actions actions, const QFont& font) -> QWidget* {
            return new SectionView(test_->store(), section, std::move(actions), font);
        };
        return made;
    }

    CategoryDetailsComponent::Props categoryProps(std::string name, std::vector<Plugin> plugins, bool firstLoading = false) {
        CategoryDetailsComponent::Props made;
        made.category = catalogCategory(7, std::move(name));
        for (const auto& plugin : plugins) made.plugins.push_back(plugin.id);
        made.pluginValues = plugins;
        made.pluginById = fixtureLookup(plugins, [](const Plugin& plugin) { return plugin.id; });
        made.isFirstLoading = firstLoading;
        made.makePluginsGrid = catalogPluginsGridMaker(test_->store());
        return made;
    }

    // The page's items come from the second argument, not from section.items, which is why the
    // tests pass sections made with no items.
    SectionDetailsComponent::Props sectionProps(const Section& section, std::vector<SectionItem> items, bool firstLoading = false) {
        SectionDetailsComponent::Props made;
        made.section = section;
        for (const auto& item : items) made.items.push_back(item.id());
        made.itemValues = items;
        made.sectionItemById = fixtureLookup(items, [](const SectionItem& item) { return item.id(); });
        made.isFirstLoading = firstLoading;
        made.makePluginsGrid = catalogPluginsGridMaker(test_->store());
        return made;
    }

    std::unique_ptr<unaflow::XCTestStore<AppState>> test_;
    QString folder_;
};

// Ids run from 1 to count and stay distinct, which matters because the lookup returns the first
// match. A count of 0 gives an empty list.
std::vector<Plugin> catalogPlugins(int count) {
    std::vector<Plugin> plugins;
    for (int i = 1; i <= count; ++i) plugins.push_back(catalogPlugin(i));
    return plugins;
}

TEST_F(CatalogScreenPictureTest, TheMainCatalog) {
    Section featured = catalogSection(1, SectionType::plugins, 2, "Featured Final Cut Pro Templates");
    featured.sectionSize = SectionSize::large;
    const std::vector<Section> filled{featured, catalogSection(2, SectionType::categories, 4, "Popular Titles"),
                                      catalogSection(3, SectionType::plugins, 4, "More Final Cut Pro Plugins"),
                                      catalogSection(4, SectionType::undefined, 3, "A section of an unknown kind")};
    // This call and the empty one below both pass no sections; only the first-loading flag tells
    // the two states apart.
    render<MainCatalogComponent>(catalogProps({}, true), "mainCatalog_loading", 1800);
    render<MainCatalogComponent>(catalogProps(filled), "mainCatalog_filled", 1800);
    render<MainCatalogComponent>(catalogProps({}), "mainCatalog_empty");
    auto failed = catalogProps({});
    failWith(failed, "The request timed out.");
    render<MainCatalogComponent>(failed, "mainCatalog_failureAlert");

    Section longSection = catalogSection(5, SectionType::plugins, 2, longText);
    // std::get throws if the item holds another type; it fits here because catalogSection fills a
    // plugins section with plugins. The second item keeps its short name for comparison.
    std::get<Plugin>(longSection.items[0].value).name = longText;
    Section longCategories = catalogSection(6, SectionType::categories, 2);
    std::get<Category>(longCategories.items[0].value).name = longText;
    render<MainCatalogComponent>(catalogProps({longSection, longCategories}), "mainCatalog_longNames");
}

TEST_F(CatalogScreenPictureTest, TheCategoryPage) {
    render<CategoryDetailsComponent>(categoryProps("Lower thirds", {}, true), "categoryDetails_loading");
    render<CategoryDetailsComponent>(categoryProps("Lower thirds", catalogPlugins(7)), "categoryDetails_filled");
    render<CategoryDetailsComponent>(categoryProps("Lower thirds", {}), "categoryDetails_empty");
    auto failed = categoryProps("Lower thirds", catalogPlugins(2));
    failWith(failed, "There is no category id");
    render<CategoryDetailsComponent>(failed, "categoryDetails_failureAlert");
    auto plugins = catalogPlugins(3);
    // Renamed before categoryProps copies the vector into the lookup; a later change would not
    // reach the page.
    plugins[0].name = longText;
    render<CategoryDetailsComponent>(categoryProps(longText, plugins), "categoryDetails_longNames");
}

TEST_F(CatalogScreenPictureTest, TheSectionPage) {
    const Section plugins = catalogSection(3, SectionType::plugins, 0, "Editors' picks");
    const Section categories = catalogSection(4, SectionType::categories, 0, "Browse by category");
    std::vector<SectionItem> pluginItems;
    for (const auto& plugin : catalogPlugins(6)) pluginItems.push_back(SectionItem{plugin});
    std::vector<SectionItem> categoryItems;
    for (int i = 1; i <= 7; ++i) categoryItems.push_back(SectionItem{catalogCategory(i)});

    render<SectionDetailsComponent>(sectionProps(plugins, {}, true), "sectionDetails_loading");
    render<SectionDetailsComponent>(sectionProps(plugins, pluginItems), "sectionDetails_filledPlugins");
    render<SectionDetailsComponent>(sectionProps(categories, categoryItems), "sectionDetails_filledCategories");
    // Plugin items under an undefined section type show what the page draws when the kind does not
    // say how to lay them out.
    render<SectionDetailsComponent>(sectionProps(catalogSection(5, SectionType::undefined, 0, "Mixed"), pluginItems),
                                    "sectionDetails_unknownKind");
    render<SectionDetailsComponent>(sectionProps(plugins, {}), "sectionDetails_empty");
    auto failed = sectionProps(plugins, pluginItems);
    failWith(failed, "There is no section id");
    render<SectionDetailsComponent>(failed, "sectionDetails_failureAlert");
    Section longSection = catalogSection(6, SectionType::plugins, 0, longText);
    auto longItems = pluginItems;
    std::get<Plugin>(longItems[0].value).name = longText;
    render<SectionDetailsComponent>(sectionProps(longSection, longItems), "sectionDetails_longNames");
}

}  // namespace
}  // namespace tessaloom
