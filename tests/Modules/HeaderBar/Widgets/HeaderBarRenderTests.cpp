/*
 * Renders the header bar once for each row of a table and saves the result as a picture, failing
 * only if a file cannot be written. Fonts and palette are set up first, then each row fills the
 * props, shows a new header, types into its search field if asked, and grabs the widget.
 */
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "Code/Common/UI/RegisterFonts.h"
#include "Modules/HeaderBar/UI/HeaderBarComponent.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "UnaflowCore/runtime/ManualExecutor.h"

namespace tessaloom {
namespace {

// The header in each state worth looking at, to header-<state>.png in the test's build folder.
TEST(HeaderBarRender, SavesEveryStateAsAPicture) {
    registerFonts();
    applyDarkAppearance();
    struct Row {
        const char* name;
        std::optional<std::string> token;
        std::string firstName;
        const char* typed;
    };
    const std::vector<Row> rows = {
        {"signed-out", std::nullopt, "", ""},
        {"signed-in", std::string("t"), "Ann", ""},
        {"typed", std::string("t"), "Ann", "lower thirds"},
        {"long-name", std::string("t"), std::string(200, 'N'), ""},
    };
    for (const auto& row : rows) {
        HeaderBarComponent::Props props;
        // A missing token and an empty one both count as signed out.
        props.isUserLoggedIn = row.token && !row.token->empty();
        props.user = User(row.token, User::Id{1}, row.firstName, {});
        props.searchQuery = [](const std::string&) {};
        props.profileAction = [] {};
        // Nothing drains this executor, so work queued on it by typing stays waiting.
        props.main = std::make_shared<unaflow::ManualExecutor>();
        HeaderBarComponent header;
        header.setProps(props);
        header.resize(1200, HeaderBarComponent::height);
        header.show();
        auto* field = header.findChild<QLineEdit*>(QStringLiteral("headerBar_searchTextField"));
        if (*row.typed) {
            // A field takes keyboard focus only in the active window, so the header is activated
            // before setFocus.
            QApplication::setActiveWindow(&header);
            field->setFocus();
            QTest::keyClicks(field, QString::fromUtf8(row.typed));
        }
        // Runs the event loop for 50 ms so that pending layout and paint events are handled before
        // the grab.
        QTest::qWait(50);
        const QImage image = header.grab().toImage();
        const QString path = QStringLiteral(TESSALOOM_BINARY_DIR "/header-%1.png").arg(QString::fromLatin1(row.name));
        // An EXPECT lets the remaining states be saved even if this one fails.
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
}

}  // namespace
}  // namespace tessaloom
