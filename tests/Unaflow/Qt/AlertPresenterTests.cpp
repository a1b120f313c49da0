/*
 * Drives alert presenters through a real window and real clicks and keys, and checks the box on
 * screen against the state it is bound to. For an AlertPresenter, data goes both ways: reconcile
 * reads the bound status and the box follows on the next turn of the loop, while closing the box
 * writes a dismissed status back. Tests therefore change the value, call reconcile and pump before
 * looking. The text alert in the last test differs in that its reconcile takes effect at once.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "Unaflow/Qt/QtMainExecutor.h"

namespace {

using unaflow::AlertBuilder;
using AlertStatus = AlertBuilder::AlertStatus;

// The screen's alert field, and every write the presenter makes into it.
struct BoundStatus {
    // Assigning this directly stands for a change made by the app; it is not recorded in writes,
    // so writes holds just what came through the binding.
    AlertStatus value = AlertStatus::dismissed();
    std::vector<AlertStatus> writes;
    // Both functions capture this, so the object must not move and must outlive the presenter that
    // holds the binding.
    unaflow::Binding<AlertStatus> binding() {
        return unaflow::Binding<AlertStatus>([this] { return value; }, [this](const AlertStatus& status) {
            writes.push_back(status);
            value = status;
        });
    }
};

// Presenters are locals of the tests, so they are gone before the window, the executor and the
// bound status they refer to are destroyed.
class AlertPresenterTest : public ::testing::Test {
protected:
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    QWidget window;
    BoundStatus bound;
    void SetUp() override {
        window.resize(480, 320);
        window.show();
    }
    void pump() { unaflow::pumpEvents(main.get()); }
    // Gives an empty string when there is no box, which lets a test compare hidden and shown
    // alerts in one expression.
    static QString informative(QMessageBox* box) { return box ? box->informativeText() : QString(); }
};

// There is no pump here: a status already presented at construction must not wait for a turn of
// the loop.
TEST_F(AlertPresenterTest, APresentedStatusAtCreationShowsAtOnce) {
    bound.value = AlertStatus::error("Disk full");
    unaflow::AlertPresenter presenter(&window, bound.binding(), main);
    ASSERT_NE(presenter.messageBox(), nullptr);
    EXPECT_EQ(informative(presenter.messageBox()), "Disk full");
    EXPECT_EQ(presenter.messageBox()->windowModality(), Qt::WindowModal);
}

// The reconciliation table as the user sees it: what is on screen before and right after the next
// turn of the loop, for each change of the bound status.
TEST_F(AlertPresenterTest, FollowsTheBoundStatusOneTurnLater) {
    struct Row {
        const char* name;
        std::optional<std::string> before;  // the message shown first (none: dismissed)
        std::optional<std::string> after;
        std::optional<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"dismissed stays hidden", std::nullopt, std::nullopt, std::nullopt},
        {"presented shows", std::nullopt, "one", "one"},
        {"another presented replaces", "one", "two", "two"},
        {"withdrawn hides", "one", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A status and presenter of its own for each row, so no box, id or write carries over from
        // the row before.
        BoundStatus status;
        status.value = row.before ? AlertStatus::error(*row.before) : AlertStatus::dismissed();
        unaflow::AlertPresenter presenter(&window, status.binding(), main);
        pump();
        status.value = row.after ? AlertStatus::error(*row.after) : AlertStatus::dismissed();
        // This only arranges for the update. In the row that goes from one to two, the box still
        // reads one after this call and reads two after the pump.
        presenter.reconcile();
        EXPECT_EQ(informative(presenter.messageBox()), row.before ? QString::fromStdString(*row.before) : QString())
            << "nothing changes before the turn";
        pump();
        EXPECT_EQ(informative(presenter.messageBox()), row.expected ? QString::fromStdString(*row.expected) : QString());
        EXPECT_TRUE(status.writes.empty()) << "following the state writes nothing back";
    }
}

// The presenter has to remember what the user closed, because the bound value can still hold the
// old status for a while. It tells statuses apart by id, not by text: the same object bound again
// stays hidden, while a new one with an identical message is shown.
TEST_F(AlertPresenterTest, ClosingWritesOneFreshDismissedStatusAndTheClosedOneStaysHidden) {
    unaflow::AlertPresenter presenter(&window, bound.binding(), main);
    const AlertStatus shown = AlertStatus::error("Upload failed");
    bound.value = shown;
    presenter.reconcile();
    pump();
    QMessageBox* box = presenter.messageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().front()->text().toStdString(), std::string("Ok"));
    EXPECT_EQ(box->buttons().front()->property("alertKind").toString(), QStringLiteral("primary"));
    box->grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/alert-failure.png"));

    QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
    pump();
    EXPECT_EQ(presenter.messageBox(), nullptr);
    ASSERT_EQ(bound.writes.size(), 1u);
    EXPECT_FALSE(bound.writes.front().isPresented());
    // The written status carries its own id, so it cannot be mistaken for the one that was just
    // closed.
    EXPECT_NE(bound.writes.front().id, shown.id);

    // The store has not applied the write yet, or the same status is bound again: still hidden.
    bound.value = shown;
    presenter.reconcile();
    pump();
    EXPECT_EQ(presenter.messageBox(), nullptr);

    // Has the same text as before but a fresh id, so it counts as another failure that the user
    // has not seen yet.
    bound.value = AlertStatus::error("Upload failed");
    presenter.reconcile();
    pump();
    EXPECT_NE(presenter.messageBox(), nullptr) << "a new status with a new id is shown";
    // Still the single write from the click: neither keeping the old status hidden nor showing the
    // new one writes to the binding.
    EXPECT_EQ(bound.writes.size(), 1u);
}

TEST_F(AlertPresenterTest, AButtonActionRunsAfterTheBoxClosed) {
    // Starts as true so that the test also fails if the action does not run at all.
    bool wasOpenWhenRun = true;
    // The action is built before the presenter exists, so it reaches it through this pointer,
    // which is set before the click.
    unaflow::AlertPresenter* presenterPointer = nullptr;
    auto style = AlertBuilder::AlertStyle::custom("Delete?", "It cannot be undone",
                                                  unaflow::Alert::Button::destructive("Delete", [&] {
                                                      wasOpenWhenRun = presenterPointer->messageBox() != nullptr;
                                                  }),
                                                  unaflow::Alert::Button::cancel("Keep"));
    bound.value = AlertStatus(style);
    unaflow::AlertPresenter presenter(&window, bound.binding(), main);
    presenterPointer = &presenter;
    ASSERT_NE(presenter.messageBox(), nullptr);
    presenter.messageBox()->grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/alert-custom.png"));
    QAbstractButton* remove = nullptr;
    // Looks the button up by its text, as the box may list its buttons in an order other than the
    // one they were given in.
    for (auto* button : presenter.messageBox()->buttons()) {
        if (button->text() == "Delete") remove = button;
    }
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    // Both the closing and the action have taken place by the end of this pump; the flag then
    // tells which came first.
    pump();
    EXPECT_FALSE(wasOpenWhenRun);
    EXPECT_EQ(bound.writes.size(), 1u);
}

TEST_F(AlertPresenterTest, BoxesAreWideHaveNoIconGutterAndTheirButtonsNoStockIcons) {
    auto style = AlertBuilder::AlertStyle::custom(
        "Remove the plugin?", "The plugin's files are deleted from your Motion Templates folder right away.",
        unaflow::Alert::Button::destructive("Remove", [] {}), unaflow::Alert::Button::cancel("Cancel"));
    bound.value = AlertStatus(style);
    unaflow::AlertPresenter presenter(&window, bound.binding(), main);
    QMessageBox* box = presenter.messageBox();
    ASSERT_NE(box, nullptr);
    // Sizes and positions are settled by the layout when the box is shown, so measuring has to
    // wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    EXPECT_GE(box->width(), unaflow::messageBoxMinimumWidth);

    // The title starts at the box's own left margin, where an icon would otherwise stand.
    auto* title = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(title, nullptr);
    const QPoint titleLeft = title->mapTo(box, QPoint(0, 0));
    // Allows two pixels beyond the margin, far less than an icon column would take.
    EXPECT_LE(titleLeft.x(), box->layout()->contentsMargins().left() + 2);
    // One sentence of message does not wrap into four lines, even on the test's small screen.
    auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(message, nullptr);
    EXPECT_LT(message->height(), 4 * message->fontMetrics().lineSpacing());

    std::vector<std::string> kinds;
    for (QAbstractButton* button : box->buttons()) {
        EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
        kinds.push_back(button->property("alertKind").toString().toStdString());
    }
    // Sorted so that the comparison does not depend on the order of the box's buttons.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"cancel", "destructive"}));
    box->grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/alert-remove.png"));
}

// Return takes the default and Esc cancels: neither ever runs the destructive choice, in whatever
// order the buttons come or whatever kind the safe one is.
TEST_F(AlertPresenterTest, ReturnAndEscTakeTheSafeChoiceNeverTheDestructiveOne) {
    using unaflow::Alert;
    // Varies the order of the buttons, the kind of the safe one and the key, since the default
    // must not come from a button's position.
    struct Row {
        const char* name;
        bool destructiveFirst;
        bool safeIsCancel;  // else a plain button
        Qt::Key key;
    };
    const std::vector<Row> rows = {
        {"Return, delete then cancel", true, true, Qt::Key_Return},
        {"Return, cancel then delete", false, true, Qt::Key_Return},
        {"Enter, delete then keep", true, false, Qt::Key_Enter},
        {"Esc, delete then cancel", true, true, Qt::Key_Escape},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Counters belonging to the row: an action that ran in an earlier row cannot hide a
        // missing one here.
        int deleted = 0;
        int safe = 0;
        const Alert::Button remove = Alert::Button::destructive("Delete", [&deleted] { ++deleted; });
        const Alert::Button keep = row.safeIsCancel ? Alert::Button::cancel("Cancel", [&safe] { ++safe; })
                                                    : Alert::Button::standard("Keep", [&safe] { ++safe; });
        BoundStatus status;
        status.value = AlertStatus(row.destructiveFirst ? AlertBuilder::AlertStyle::custom("Delete your account?", "", remove, keep)
                                                        : AlertBuilder::AlertStyle::custom("Delete your account?", "", keep, remove));
        unaflow::AlertPresenter presenter(&window, status.binding(), main);
        QMessageBox* box = presenter.messageBox();
        ASSERT_NE(box, nullptr);
        // The focus check and the key press below need a box that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text().toStdString(), row.safeIsCancel ? "Cancel" : "Keep");
        EXPECT_EQ(box->focusWidget(), static_cast<QWidget*>(box->defaultButton())) << "the box takes the keyboard on its safe choice";
        if (row.destructiveFirst && row.key == Qt::Key_Return) {
            box->grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/alert-delete-account.png"));
        }
        // Sent to whichever widget has the focus, as a keyboard would do, instead of to the
        // default button by name.
        QTest::keyClick(box->focusWidget(), row.key);
        pump();
        EXPECT_EQ(presenter.messageBox(), nullptr);
        EXPECT_EQ(deleted, 0);
        // Return and Enter run the default button's action, and Esc runs that of the cancel
        // button, so the safe choice is counted once and the destructive one not at all.
        EXPECT_EQ(safe, row.key == Qt::Key_Escape && !row.safeIsCancel ? 0 : 1);
    }
}

// An optional string plays the part of the status: a value means shown, and nullopt means hidden.
// Closing resets it through the binding.
TEST_F(AlertPresenterTest, TextAlertShowsWhilePresentAndClosingClearsIt) {
    std::optional<std::string> error = "Network lost";
    unaflow::Binding<std::optional<std::string>> binding([&] { return error; },
                                                         [&](const std::optional<std::string>& value) { error = value; });
    auto presenter = unaflow::errorAlert(&window, binding, "Error", "Close");
    ASSERT_NE(presenter->messageBox(), nullptr);
    EXPECT_EQ(presenter->messageBox()->text(), "Error");
    EXPECT_EQ(presenter->messageBox()->informativeText(), "Network lost");
    ASSERT_EQ(presenter->messageBox()->buttons().size(), 1);
    EXPECT_EQ(presenter->messageBox()->buttons().front()->text(), "Close");
    QTest::mouseClick(presenter->messageBox()->buttons().front(), Qt::LeftButton);
    pump();
    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(presenter->messageBox(), nullptr);

    // No pump follows either reconcile, as this presenter shows and hides its box within the call.
    // The box closed earlier does not keep a later message from appearing.
    error = "Again";
    presenter->reconcile();
    ASSERT_NE(presenter->messageBox(), nullptr);
    error.reset();
    presenter->reconcile();
    EXPECT_EQ(presenter->messageBox(), nullptr);
}

}  // namespace
