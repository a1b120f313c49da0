// The roads a user walks through the catalog, the plugin page and the library, in the real window
// against the loopback backend: what shows once pages load, signing in from an install, installing,
// uninstalling and deleting, moving between plugin pages, failed downloads, a section's full list and
// pictures after the backend comes up late. Each test walks several steps of one start-up.
#include <filesystem>
#include <source_location>
#include <string>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "AccessibilityIds/CatalogPages.h"
#include "AccessibilityIds/Header.h"
#include "AccessibilityIds/PluginDetails.h"
#include "AccessibilityIds/PluginRow.h"
#include "AccessibilityIds/PluginWidgets.h"
#include "AccessibilityIds/SideBar.h"
#include "AccessibilityIds/UserLibrary.h"
#include "Code/Common/CustomViews/UI/InstallButton.h"
#include "Code/Common/UI/WebImage.h"
#include "Platform/Localizer.h"
#include "tests/Tessaloom/Journeys/JourneyApp.h"
#include "tests/support/backend/BackendFault.h"

namespace tessaloom::journey {
namespace {

namespace fs = std::filesystem;
using AccessibilityIds::CatalogPages;
using AccessibilityIds::Header;
using AccessibilityIds::PluginDetails;
using AccessibilityIds::PluginRow;
using AccessibilityIds::PluginWidgets;
using AccessibilityIds::SideBar;
using AccessibilityIds::UserLibrary;
using Road = JourneyApp;

// Captions are compared with what the localizer gives for a key, so the checks follow its wording
// instead of a fixed English text.
QString text(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

// The button a person presses inside an install button (the face that is not the progress bar).
QAbstractButton* pressable(QWidget* installButton) {
    // Null goes in and null comes out, so lookups can be chained without a check at each step: a
    // wait on the result simply polls again, and Road::click fails the test on it. The search
    // ignores visibility, which is why waits that depend on a usable button also ask isVisible()
    // and isEnabled().
    return installButton ? installButton->findChild<QAbstractButton*>(idOf(PluginWidgets::installButton)) : nullptr;
}

// The whole label must equal the name, so "Zoom" would not find "Soft Zoom". Each call searches
// the screen again, so callers need not keep a pointer to a card that a reload may have replaced.
QWidget* card(const char* name) { return Road::holding(idOf(PluginRow::pluginCard), QString::fromUtf8(name)); }
// The library gives its rows another identifier than the catalog's cards, so a catalog card with
// the same name cannot stand in for a library row.
QWidget* libraryRow(const char* name) { return Road::holding(idOf(UserLibrary::pluginCard), QString::fromUtf8(name)); }

// The plugin page on top (the innermost one when a page is pushed over another).
QWidget* topPage() {
    QWidget* deepest = nullptr;
    // Starting at -1 lets the first page found win, since its own depth is at least 1.
    int depth = -1;
    for (QWidget* page : Road::visible(idOf(PluginDetails::page))) {
        int d = 0;
        // Counts the page itself and each ancestor: a page directly inside the window has depth 2,
        // and one nested further inside has a larger number. On a tie the page found first is
        // kept.
        for (QWidget* up = page; up; up = up->parentWidget()) ++d;
        if (d > depth) depth = d, deepest = page;
    }
    // Null means that no plugin page is visible, which the tests also use as the sign that going
    // back has reached the catalog.
    return deepest;
}

QString topPageName() {
    QWidget* page = topPage();
    // With no page, or a page without its name label yet, the result is an empty string. Comparing
    // it with a plugin's name is then false, and a wait polls again.
    auto* name = page ? page->findChild<QLabel*>(idOf(PluginDetails::pluginName)) : nullptr;
    return name ? name->text() : QString();
}

QWidget* pageInstallButton() {
    QWidget* page = topPage();
    // This is the outer install widget; pass it through pressable() to get the part that takes the
    // click.
    return page ? page->findChild<QWidget*>(idOf(PluginDetails::installButton)) : nullptr;
}

// The recommended plugins' names the top page shows.
QStringList recommendedNames() {
    QStringList names;
    QWidget* page = topPage();
    QWidget* recommended = page ? page->findChild<QWidget*>(idOf(PluginDetails::recommended)) : nullptr;
    // A hidden section counts as no recommendations, the same answer as for no page at all.
    if (!recommended || !recommended->isVisible()) return names;
    // The cards are built only where the page shows them, and the recommendations close the page.
    if (auto* scroll = page->findChild<QScrollArea*>()) scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // Cards that the scroll brings into being may not exist yet on this pass. Callers expecting
    // names therefore poll this function inside until(), and each poll scrolls to the end again.
    for (QLabel* label : recommended->findChildren<QLabel*>(idOf(PluginRow::pluginName))) {
        if (label->isVisible()) names << label->text();
    }
    // Callers compare the whole list, so order and duplicates count as well as the names
    // themselves.
    return names;
}

QStringList mediaSectionNames() {
    QStringList names;
    QWidget* page = topPage();
    if (!page) return names;
    // Unlike recommendedNames(), this does not scroll; it reads the section labels as the page
    // stands and skips the hidden ones.
    for (QLabel* label : page->findChildren<QLabel*>(idOf(PluginWidgets::mediaSectionName))) {
        if (label->isVisible()) names << label->text();
    }
    return names;
}

// The back button of the innermost page.
void goBack() {
    // Pages lying under the top one may still have a visible back button, so the most deeply
    // nested button is taken, by the same ancestor count as in topPage().
    QWidget* deepest = nullptr;
    int depth = -1;
    for (QWidget* back : Road::visible(QStringLiteral("stackBackButton"))) {
        int d = 0;
        for (QWidget* up = back; up; up = up->parentWidget()) ++d;
        if (d > depth) depth = d, deepest = back;
    }
    // With no back button on screen this passes null, and click() reports the failure with the
    // number of this line, not of goBack()'s caller.
    Road::click(deepest);
}

void openSideBar(Road& road, SideBar item, std::source_location where = std::source_location::current()) {
    // The caller's line goes into the message because many steps share this helper. A failed
    // ASSERT leaves only the helper, before the click; the test itself carries on with its next
    // statement.
    ASSERT_TRUE(road.until([item] { return Road::first<QAbstractButton>(idOf(item)) != nullptr; })) << "line " << where.line();
    Road::click(Road::first<QAbstractButton>(idOf(item)), where);
}

fs::path installedTemplate(const char* category, const char* plugin, const char* file) {
    // Only the category folder takes the ".localized" suffix: "Titles", "Neon Lower Third" and
    // "Neon Lower Third.moti" give Titles.localized/Neon Lower Third/Neon Lower Third.moti under
    // the templates folder.
    return Road::templates() / (std::string(category) + ".localized") / plugin / file;
}

// Esc on whatever message box is up (an error the journey expects), until none is.
void dismissMessageBoxes(Road& road) {
    // Boxes may follow one another, so each round waits until this one is no longer the box on
    // top, then looks again. After the key press the pointer is only compared, not followed,
    // because the box may be gone by then. A box that ignores Esc fails the wait instead of
    // looping forever.
    while (QMessageBox* box = Road::messageBox()) {
        QTest::keyClick(box, Qt::Key_Escape);
        ASSERT_TRUE(road.until([box] { return Road::messageBox() != box; }));
    }
}

TEST(PluginRoads, PagesThatFinishLoadingShowNoPlaceholderAndShowMoreListsTheWholeSection) {
    Road road;
    const struct {
        SideBar item;
        const char* realPlugin;
    } pages[] = {
        {SideBar::buttonForTitles, "Glitch Title"},
        {SideBar::buttonForEffects, "VHS Tracking"},
        {SideBar::buttonForTransactions, "Film Burn"},
    };
    const QString placeholder = QStringLiteral("Fake name");
    for (const auto& page : pages) {
        openSideBar(road, page.item);
        // The real card comes first as proof that the list has arrived; settling then lets the
        // remaining work end. Looking for the placeholder any earlier could catch a page that is
        // still loading as it should.
        ASSERT_TRUE(road.until([&] { return card(page.realPlugin) != nullptr; })) << page.realPlugin;
        ASSERT_TRUE(road.settle());
        EXPECT_FALSE(Road::showsText(placeholder)) << "a loading card stays beside " << page.realPlugin;
    }

    // The search is typed while the last section page of the loop is still open, and its results
    // go through the same two waits before the placeholder check.
    QTest::keyClicks(Road::first<QLineEdit>(idOf(Header::searchTextField)), QStringLiteral("Zoom"));
    ASSERT_TRUE(road.until([] { return card("Soft Zoom") != nullptr; }));
    ASSERT_TRUE(road.settle());
    EXPECT_FALSE(Road::showsText(placeholder)) << "a loading card stays among the search results";
    // The search is emptied so that the catalog opened next is not still showing results for
    // "Zoom".
    Road::first<QLineEdit>(idOf(Header::searchTextField))->clear();

    // The catalog's row carries four of the section's seven plugins; its page lists them all.
    openSideBar(road, SideBar::buttonForMainCatalog);
    ASSERT_TRUE(road.until([] { return Road::first(idOf(PluginRow::sectionShowMore)) != nullptr; }))
        << "no section offers more than its row";
    Road::click(Road::first(idOf(PluginRow::sectionShowMore)));
    ASSERT_TRUE(road.until([] { return Road::first(idOf(CatalogPages::sectionPluginsGrid)) != nullptr; }));
    // Both cards must be on screen in the same poll; one of them alone could belong to the short
    // row.
    EXPECT_TRUE(road.until([] { return card("Auto Captions") && card("VHS Tracking"); }))
        << "the section page shows only the row's four plugins";
}

// One plugin is carried through the whole test, so each step needs the state the last one left:
// signed in, installed, uninstalled but still in the library, then deleted.
TEST(PluginRoads, SignInFromThePagesInstallThenInstallUninstallAndDeleteFromTheLibrary) {
    Road road;
    ASSERT_TRUE(road.until([] { return card("Neon Lower Third") != nullptr; }));
    Road::click(card("Neon Lower Third"));
    // The name and the button are awaited together, because the next step clicks the button and
    // the title alone does not prove it is there.
    ASSERT_TRUE(road.until([] { return topPageName() == QStringLiteral("Neon Lower Third") && pressable(pageInstallButton()); }));

    Road::click(pressable(pageInstallButton()));  // signed out: the sheet asks to sign in
    road.signInThroughSheet();
    // The button is looked up again after signing in, and must be enabled, since a disabled button
    // ignores a mouse click. This second press is the one expected to install.
    ASSERT_TRUE(road.until([] {
        auto* button = pressable(pageInstallButton());
        return button && button->isVisible() && button->isEnabled();
    }));
    Road::click(pressable(pageInstallButton()));
    const fs::path placed = installedTemplate("Titles", "Neon Lower Third", "Neon Lower Third.moti");
    ASSERT_TRUE(road.until([&] { return fs::is_regular_file(placed); })) << "nothing installed after signing in";
    // The file can be in place before the button changes its face. Waiting for the uninstall
    // caption as well makes sure the interface knows of the installation before the library is
    // opened.
    ASSERT_TRUE(road.until([] {
        auto* button = pressable(pageInstallButton());
        return button && button->isVisible() && button->text() == text("common_uninstall");
    }));

    openSideBar(road, SideBar::buttonForMyLibrary);
    ASSERT_TRUE(road.until([] { return libraryRow("Neon Lower Third") != nullptr; })) << "the library does not list it";
    // The plugin is installed at this point, so the same button that installs now uninstalls.
    Road::click(pressable(libraryRow("Neon Lower Third")->findChild<QWidget*>(idOf(UserLibrary::pluginInstallButton))));
    // A confirmation may or may not appear, so it is answered inside the polled condition: each
    // poll presses the agreeing button if a box is up, and the wait ends only when the template
    // file is gone.
    ASSERT_TRUE(road.until([&] {
        if (QMessageBox* box = Road::messageBox()) {
            // An uninstall confirmation, if any, is taken on purpose.
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QMessageBox::DestructiveRole || box->buttonRole(button) == QMessageBox::AcceptRole) {
                    button->click();
                    // Stops at the first match, because the click may close the box whose buttons
                    // are being walked.
                    break;
                }
            }
        }
        return !fs::exists(placed);
    })) << "uninstalling left the files";

    Road::click(libraryRow("Neon Lower Third")->findChild<QWidget*>(idOf(UserLibrary::pluginDeleteButton)));
    ASSERT_TRUE(road.until([] { return Road::messageBox() != nullptr; }));
    QMessageBox* confirmation = Road::messageBox();
    // Return takes the default, which keeps the plugin.
    QTest::keyClick(confirmation, Qt::Key_Return);
    ASSERT_TRUE(road.until([] { return Road::messageBox() == nullptr; }));
    // Settling gives a deletion started by mistake the time to reach the backend; without it,
    // finding no DELETE request would prove little.
    ASSERT_TRUE(road.settle());
    EXPECT_FALSE(road.backend().lastRequest("DELETE", "/api/v1/plugins/2")) << "Return deleted the plugin";
    ASSERT_NE(libraryRow("Neon Lower Third"), nullptr);
    Road::click(libraryRow("Neon Lower Third")->findChild<QWidget*>(idOf(UserLibrary::pluginDeleteButton)));
    ASSERT_TRUE(road.until([] { return Road::messageBox() != nullptr; }));
    // The first box has closed, so the pointer must be fetched again for the second one.
    confirmation = Road::messageBox();
    QAbstractButton* remove = nullptr;
    for (QAbstractButton* button : confirmation->buttons()) {
        // Takes the button that is not the rejecting one, whatever its caption. With one
        // cancelling and one deleting button, that leaves the deleting one.
        if (confirmation->buttonRole(button) != QMessageBox::RejectRole) remove = button;
    }
    ASSERT_NE(remove, nullptr);
    remove->click();
    // Glitch Title must still be listed, so a library that is momentarily empty, for instance
    // while it reloads, does not pass for a successful deletion.
    EXPECT_TRUE(road.until([] { return libraryRow("Neon Lower Third") == nullptr && libraryRow("Glitch Title") != nullptr; }));
}

TEST(PluginRoads, InstallFromACardAndALibraryRowAndFailedDownloadsLeaveTheButtonUsable) {
    Road road;
    ASSERT_TRUE(road.until([] { return card("Soft Zoom") != nullptr; }));
    // Finds the card and its button afresh on each call and gives null while either is absent, so
    // it can be polled across the redraws that signing in may bring.
    const auto cardButton = [](const char* name) -> QAbstractButton* {
        QWidget* found = card(name);
        return found ? pressable(found->findChild<QWidget*>(idOf(PluginRow::pluginInstallButton))) : nullptr;
    };
    Road::click(cardButton("Soft Zoom"));  // signed out: the card's sheet asks to sign in
    road.signInThroughSheet();
    ASSERT_TRUE(road.until([&] { return cardButton("Soft Zoom") && cardButton("Soft Zoom")->isEnabled(); }));
    Road::click(cardButton("Soft Zoom"));
    ASSERT_TRUE(road.until([] { return fs::is_regular_file(installedTemplate("Transitions", "Soft Zoom", "Soft Zoom.motr")); }))
        << "the card did not install after signing in";

    // An archive whose entries leave its folder is refused; the card can be pressed again.
    Road::click(cardButton("Chromatic Split"));
    ASSERT_TRUE(road.until([] { return Road::messageBox() != nullptr; })) << "no error for a refused archive";
    dismissMessageBoxes(road);
    EXPECT_TRUE(road.until([&] { return cardButton("Chromatic Split") && cardButton("Chromatic Split")->isEnabled(); }));
    // The plugin's own folder must be absent altogether, so a refused archive may not leave even
    // an empty one behind.
    EXPECT_FALSE(fs::exists(Road::templates() / "Effects.localized" / "Chromatic Split"));

    openSideBar(road, SideBar::buttonForMyLibrary);
    ASSERT_TRUE(road.until([] { return libraryRow("Film Burn") != nullptr; }));
    // Film Burn is already in the account's library, so it can be installed from its row without a
    // visit to its page.
    Road::click(pressable(libraryRow("Film Burn")->findChild<QWidget*>(idOf(UserLibrary::pluginInstallButton))));
    ASSERT_TRUE(road.until([] { return fs::is_regular_file(installedTemplate("Transitions", "Film Burn", "Film Burn.motr")); }));

    // Downloads that fail before they report any progress, refused at once or stalled until the
    // request times out (ten seconds): each time the page's button is usable again.
    Road::click(libraryRow("Glitch Title"));
    ASSERT_TRUE(road.until([] { return topPageName() == QStringLiteral("Glitch Title") && pressable(pageInstallButton()); }));
    const testsupport::BackendFault faults[] = {
        testsupport::BackendFault::answer(500, R"({"errors":{"base":"try later"}})"),
        testsupport::BackendFault::stall(R"({"download_link":")", 4),
    };
    for (const auto& fault : faults) {
        // The fault is set before the click so that the request the click starts is the one to
        // meet it, and it is set anew in each round.
        road.backend().injectFault("GET", "/api/v1/plugins/1/download", fault);
        Road::click(pressable(pageInstallButton()));
        // Sixty seconds replace the default twenty to leave ample room for the stalled round,
        // where the error comes only after the request has timed out.
        ASSERT_TRUE(road.until([] { return Road::messageBox() != nullptr; }, std::chrono::seconds(60)))
            << "no error for a failed download";
        dismissMessageBoxes(road);
        EXPECT_TRUE(road.until([] {
            // Being enabled is not enough: the caption must also be the install one again, which
            // shows that the button has left its downloading state.
            auto* button = pressable(pageInstallButton());
            return button && button->isVisible() && button->isEnabled() && button->text() == text("userLibrary_installTemplate");
        })) << "the page's install button still waits for a download that ended";
    }
    // This has to follow the loop, because the second round relies on the stall lasting until the
    // request times out.
    road.backend().releaseStalls();
}

TEST(PluginRoads, APageShowsOnlyItsOwnSectionsAndRecommendations) {
    Road road;
    ASSERT_TRUE(road.until([] { return card("Glitch Title") != nullptr; }));
    Road::click(card("Glitch Title"));
    const QStringList ownSections{QStringLiteral("Styles"), QStringLiteral("In a project")};
    const QStringList ownRecommended{QStringLiteral("Neon Lower Third"), QStringLiteral("Film Burn")};
    // Sections and recommendations may arrive at different moments, so both lists must match in
    // the same poll. Each evaluation of recommendedNames() also scrolls the page to its end.
    ASSERT_TRUE(road.until([&] { return mediaSectionNames() == ownSections && recommendedNames() == ownRecommended; }))
        << "Glitch Title shows " << mediaSectionNames().join(", ").toStdString() << " / "
        << recommendedNames().join(", ").toStdString();

    // A recommended plugin's page, then back: the first page's own content again.
    ASSERT_TRUE(recommendedNames().contains(QStringLiteral("Neon Lower Third")));
    QWidget* neon = nullptr;
    // The search stays inside the top page's recommendations, because card() looks through every
    // window and could return a card of the same name from elsewhere.
    for (QWidget* found : topPage()->findChild<QWidget*>(idOf(PluginDetails::recommended))->findChildren<QWidget*>(idOf(PluginRow::pluginCard))) {
        for (QLabel* label : found->findChildren<QLabel*>(idOf(PluginRow::pluginName))) {
            if (found->isVisible() && label->text() == QStringLiteral("Neon Lower Third")) neon = found;
        }
    }
    Road::click(neon);
    ASSERT_TRUE(road.until([] {
        // Name, sections and recommendations must all be Neon Lower Third's own at once; a mixture
        // with Glitch Title's content keeps the wait going until it fails.
        return topPageName() == QStringLiteral("Neon Lower Third") && mediaSectionNames() == QStringList{QStringLiteral("Colours")} &&
               recommendedNames() == QStringList{QStringLiteral("Glitch Title")};
    }));
    goBack();
    ASSERT_TRUE(road.until([] { return topPageName() == QStringLiteral("Glitch Title"); }));
    EXPECT_TRUE(road.until([&] { return mediaSectionNames() == ownSections && recommendedNames() == ownRecommended; }))
        << "back on Glitch Title, the page shows " << mediaSectionNames().join(", ").toStdString() << " / "
        << recommendedNames().join(", ").toStdString();

    // Back to the catalog, then another plugin whose recommendations never come: nothing of the first.
    goBack();
    // The first goBack() left the recommended plugin's page and this second one leaves Glitch
    // Title's, so no plugin page may remain.
    ASSERT_TRUE(road.until([] { return topPage() == nullptr && card("Chromatic Split") != nullptr; }));
    // Set before the card is clicked, since opening the page is what asks for the recommendations.
    road.backend().injectFault("GET", "/api/v1/plugins/6/recommendations",
                               testsupport::BackendFault::answer(500, R"({"errors":{"base":"try later"}})"));
    Road::click(card("Chromatic Split"));
    ASSERT_TRUE(road.until([] { return topPageName() == QStringLiteral("Chromatic Split"); }));
    // Checked at once, without a wait, so content left over from the previous page is caught
    // before any reload could replace it.
    EXPECT_TRUE(mediaSectionNames().isEmpty() && recommendedNames().isEmpty())
        << "the new page opens with the last page's content";
    dismissMessageBoxes(road);
    ASSERT_TRUE(road.settle());
    // The first call handles a box that is already up; this one handles an error that arrives only
    // while the application settles.
    dismissMessageBoxes(road);
    EXPECT_TRUE(mediaSectionNames().isEmpty()) << mediaSectionNames().join(", ").toStdString();
    EXPECT_TRUE(recommendedNames().isEmpty()) << recommendedNames().join(", ").toStdString();
}

TEST(PluginRoads, PicturesLoadOnceTheBackendAnswersAfterAStartWithoutIt) {
    Road road(false);
    // Lets the requests made without a backend run their course first. Started too early, the
    // backend might still answer them, and the test would no longer cover a failed start.
    ASSERT_TRUE(road.settle());
    road.startBackend();
    // The loading cards asked for their pictures while nothing answered. Titles asks for its list
    // afresh, and its cards' pictures come from the backend that now answers.
    openSideBar(road, SideBar::buttonForTitles);
    ASSERT_TRUE(road.until([] { return card("Glitch Title") != nullptr; }));
    EXPECT_TRUE(road.until([] {
        QWidget* found = card("Glitch Title");
        // A missing card gives an empty list, so the loop is skipped and the wait polls again.
        for (QWidget* child : found ? found->findChildren<QWidget*>() : QList<QWidget*>()) {
            auto* image = dynamic_cast<WebImage*>(child);
            // The widget being visible is not proof enough; it must hold a decoded picture, which
            // a null image is not.
            if (image && image->isVisible() && !image->image().isNull()) return true;
        }
        return false;
    })) << "the card's picture never loads";
}

}  // namespace
}  // namespace tessaloom::journey
