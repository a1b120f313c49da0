// The captions tool's frame on a live store: which screen it shows for the chosen file, the back
// step, the clear-cache confirmation, and the root window's captions toggle. PNGs of each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QToolButton>
#include <QVariantAnimation>

#include "AccessibilityIds/CaptionsRoot.h"
#include "Code/Common/UI/StackNavigationSubview.h"
#include "Code/Common/UI/StackNavigationView.h"
#include "Code/Common/UI/StyledButton.h"
#include "Modules/Captions/UI/CaptionsAlertOverlay.h"
#include "Modules/Captions/UI/CaptionsContrainer.h"
#include "Modules/GenerateCaptions/UI/GenerateCaptionsContrainer.h"
#include "Modules/Root/UI/RootContainer.h"
#include "Modules/Root/UI/StandInScreen.h"
#include "Modules/SelectFile/UI/SelectFileContrainer.h"
#include "Platform/PlatformPaths.h"
#include "CaptionsRootFixture.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using AccessibilityIds::CaptionsRoot;
using captionsroottest::captionsControl;
using captionsroottest::LiveCaptionsStore;

std::function<void(AppState&)> withFile(std::string name) {
    return [name](AppState& state) {
        state.selectFileForm.selectedFile = AudioFile{name, "/media/" + name + ".mov"};
        state.selectFileForm.selectedFileSize = 4096;
    };
}

// The defaults are set before the tool is shown, so it works on the test's in-memory ones from the
// start. Leaving out the back callback means the tool has no way back to the application.
std::unique_ptr<CaptionsContrainer> shownTool(LiveCaptionsStore& live, std::optional<std::function<void()>> back = std::nullopt) {
    auto tool = std::make_unique<CaptionsContrainer>(live.store, std::move(back), live.services.agent);
    tool->setStandardDefaults(live.defaults);
    tool->resize(1280, 800);
    tool->show();
    return tool;
}

bool showsGenerateScreen(const CaptionsContrainer& tool) {
    // Usable as a pump condition from the first moment: a stack that is still null gives false,
    // and so does a stack with no pushed page, because dynamic_cast of a null pointer is null.
    auto* stack = tool.component()->navigation();
    return stack && dynamic_cast<GenerateCaptionsContrainer*>(stack->pageContent()) != nullptr;
}

TEST(CaptionsContrainerTest, AToolOpenedWithAFileStillChosenShowsTheGenerateScreen) {
    LiveCaptionsStore live(withFile("interview"));
    auto tool = shownTool(live);
    ASSERT_TRUE(live.pumpUntil([&] { return showsGenerateScreen(*tool); }));
    EXPECT_EQ(tool->component()->presentRoute(), CaptionsRoute::generateCaptions());
    EXPECT_EQ(captionsControl(*tool, CaptionsRoot::backToAppButton), nullptr) << "no way back was given";
    captionsroottest::saveCaptionsScreen(*tool, QStringLiteral("captions_generate_pushed"));
}

TEST(CaptionsContrainerTest, BackAtTheSetupDropsTheFileAndReturnsToSelectFile) {
    LiveCaptionsStore live(withFile("interview"));
    // Counts the calls of the tool's own back callback. It must stay apart from the back button of
    // the pushed page, which only returns to file selection.
    int backToApp = 0;
    auto tool = shownTool(live, std::function<void()>([&] { ++backToApp; }));
    ASSERT_TRUE(live.pumpUntil([&] { return showsGenerateScreen(*tool); }));
    auto* back = tool->component()->navigation()->page()->backButton();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isEnabled());
    back->click();
    // Null page content means the pushed screen has been popped. The store and the route are
    // compared only after that.
    ASSERT_TRUE(live.pumpUntil([&] { return !tool->component()->navigation()->pageContent(); }));
    EXPECT_EQ(live.store->state()->selectFileForm.selectedFile, std::nullopt);
    EXPECT_EQ(tool->component()->presentRoute(), std::nullopt);
    EXPECT_NE(captionsroottest::descendantOfType<SelectFileContrainer>(*tool), nullptr);

    // This second button leaves the tool altogether, and its callback runs within the click, so
    // the count can be read at once.
    captionsControl<QToolButton>(*tool, CaptionsRoot::backToAppButton)->click();
    EXPECT_EQ(backToApp, 1);
    captionsroottest::saveCaptionsScreen(*tool, QStringLiteral("captions_select_file"));
}

TEST(CaptionsContrainerTest, AFailedClearingKeepsTheConfirmationOpenAndTheEntriesAfterIt) {
    LiveCaptionsStore live;
    const fs::path support = platform::PlatformPaths::applicationSupport();
    // In name order srt_files is the middle entry. When its removal fails, audio_files before it
    // is already gone and whisper_models after it has not been touched.
    for (const char* entry : {"audio_files", "srt_files", "whisper_models"}) fs::create_directories(support / entry);
    auto tool = shownTool(live);
    auto operations = SupportFolderCleaner::FileOperations::system();
    const auto remove = operations.remove;
    // The replaced operation reads this flag by reference, so the test can turn the failure off
    // later without setting the operations again.
    bool failSecond = true;
    operations.remove = [&](const fs::path& entry) {
        if (failSecond && entry.filename() == "srt_files")
            throw fs::filesystem_error("cannot remove", entry, std::make_error_code(std::errc::device_or_resource_busy));
        remove(entry);
    };
    tool->setFileOperations(operations);
    live.pumpUntil([&] { return tool->component()->navigation() != nullptr; });

    auto* clear = tool->findChild<QAction*>(QString::fromStdString(AccessibilityIds::elementValue(CaptionsRoot::clearCacheButton)));
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    auto* confirmation = tool->component()->clearCacheConfirmation();
    ASSERT_TRUE(confirmation->isPresented());
    // Jumps the fade to its end, so the picture shows the confirmation fully visible without
    // waiting for the animation.
    confirmation->fade()->setCurrentTime(confirmation->fade()->duration());
    captionsroottest::saveCaptionsScreen(*tool, QStringLiteral("captions_clear_cache_confirmation"));

    auto* card = captionsControl(*tool, CaptionsRoot::clearCacheAlert);
    // The card's buttons are named by position: alertAction0 cancels and alertAction1 deletes.
    auto* deleteButton = card->findChild<QAbstractButton*>(QStringLiteral("alertAction1"));
    ASSERT_NE(deleteButton, nullptr);
    deleteButton->click();
    EXPECT_TRUE(confirmation->isPresented());
    EXPECT_FALSE(fs::exists(support / "audio_files"));
    EXPECT_TRUE(fs::exists(support / "srt_files"));
    EXPECT_TRUE(fs::exists(support / "whisper_models"));

    // The same button serves as the retry. The two remaining entries now go, and only this success
    // closes the confirmation.
    failSecond = false;
    deleteButton->click();
    EXPECT_FALSE(confirmation->isPresented());
    EXPECT_TRUE(fs::is_empty(support));

    // Opens the confirmation again after a completed clearing, to check that cancelling closes it
    // as well. The card found earlier is used again.
    clear->trigger();
    card->findChild<QAbstractButton*>(QStringLiteral("alertAction0"))->click();  // cancel
    EXPECT_FALSE(confirmation->isPresented());
}

TEST(CaptionsContrainerTest, ALongFileNameStaysOnOneLineOnThePushedScreen) {
    // 300 letters without a space leave no place to wrap, so the name has to be shortened to fit.
    LiveCaptionsStore live(withFile(std::string(300, 'n')));
    auto tool = shownTool(live);
    ASSERT_TRUE(live.pumpUntil([&] { return showsGenerateScreen(*tool); }));
    captionsroottest::saveCaptionsScreen(*tool, QStringLiteral("captions_long_file_name"));
    auto* name = tool->findChild<QLabel*>(QStringLiteral("generateCaptions_fileNameText"));
    ASSERT_NE(name, nullptr);
    // Two bounds work together: the label is at least as wide as its text needs, so nothing is cut
    // off, and that need stays within the panel's width.
    EXPECT_GE(name->width(), name->sizeHint().width()) << "the whole shortened name shows";
    EXPECT_LE(name->sizeHint().width(), GenerateCaptionsComponent::filePanelWidth);
}

TEST(RootWindowCaptionsTest, TheCaptionsToggleShowsTheToolNotAStandIn) {
    // The flag is set before the root window exists, so the window has to show the tool from the
    // starting state, not in answer to a later change.
    LiveCaptionsStore live([](AppState& state) { state.rootForm.isCaptionsPresented = true; });
    RootContainer root(live.store, nullptr, live.services.agent);
    root.resize(1280, 800);
    root.show();
    ASSERT_TRUE(live.pumpUntil([&] { return root.component()->captionsView() != nullptr; }));
    auto* tool = dynamic_cast<CaptionsContrainer*>(root.component()->captionsView());
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(live.pumpUntil([&] { return captionsroottest::descendantOfType<SelectFileContrainer>(*tool) != nullptr; }));
    EXPECT_EQ(captionsroottest::descendantOfType<StandInScreen>(*tool), nullptr);
    auto* back = captionsControl<QToolButton>(*tool, CaptionsRoot::backToAppButton);
    ASSERT_NE(back, nullptr);
    captionsroottest::saveCaptionsScreen(root, QStringLiteral("root_window_captions"));
    // No callback is passed by the test here. The root window supplies its own, and its effect is
    // seen as the flag going back to false in the store.
    back->click();
    ASSERT_TRUE(live.pumpUntil([&] { return !live.store->state()->rootForm.isCaptionsPresented; }));
}

}  // namespace
}  // namespace tessaloom
