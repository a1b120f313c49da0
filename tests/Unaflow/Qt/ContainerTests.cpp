/*
 * Drives a container widget over a two-slice store and checks when state reaches its component and
 * when user input goes back. A key press makes the line edit call onEdit, whose binding writes
 * nameForm.name into the store. The notification then waits in the main executor until pump()
 * turns the loop; after that the container maps its slice and sets the props if they differ. A
 * test must therefore pump after changing the store before it looks at the widget. The last test
 * leaves the container out and checks the setter functions alone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AccessibilityIds/EditName.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Unaflow/Qt/Container.h"
#include "Unaflow/Qt/EditorSetters.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/store/FieldPath.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace {

// Carries no data, so two of them are equal. CounterFlow counts it and NameForm ignores it, which
// makes it a change outside the container's scope.
struct Bump {
    friend bool operator==(const Bump&, const Bump&) = default;
};

struct NameForm {
    std::string name;
    // Empty because the name is written through a binding here, by rename() or by typing, and not
    // by a dispatched action.
    void reduce(const unaflow::AnyAction&) {}
    friend bool operator==(const NameForm&, const NameForm&) = default;
};

struct CounterFlow {
    int count = 0;
    void reduce(const unaflow::AnyAction& action) {
        if (action.is<Bump>()) ++count;
    }
    friend bool operator==(const CounterFlow&, const CounterFlow&) = default;
};

// Two slices: the container below depends on the name form only.
struct TwoSliceState {
    NameForm nameForm;
    CounterFlow counter;
    // Passes the slices by non-const reference, so a visitor can change them in place. A slice
    // added to the struct must be added here too, or no visitor sees it.
    template <class Visitor>
    void forEachPart(Visitor&& visit) {
        visit(nameForm);
        visit(counter);
    }
    friend bool operator==(const TwoSliceState&, const TwoSliceState&) = default;
};

using Store = unaflow::EnvironmentStore<TwoSliceState>;

class NameComponent : public QWidget {
public:
    struct Props {
        std::string name;
        std::function<void(std::string)> onEdit;
        // The action is made anew by every map; only the values decide whether to redraw.
        friend bool operator==(const Props& a, const Props& b) { return a.name == b.name; }
    };

    NameComponent() : edit(new QLineEdit(this)) {
        AccessibilityIds::setAccessiblityId(*edit, AccessibilityIds::EditName::nameTextField);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        // textEdited fires for user edits only, not for setText, so a text written from props does
        // not come back as a new edit.
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
            // Before the first setProps the function is empty, and calling an empty std::function
            // throws.
            if (props_.onEdit) props_.onEdit(text.toStdString());
        });
    }

    void setProps(const Props& props) {
        ++setPropsCalls;
        // Stored even when the text stays as it is, so the next edit uses the newest onEdit.
        props_ = props;
        unaflow::setTextIfIdle(*edit, QString::fromStdString(props.name));
    }

    QLineEdit* edit;
    int setPropsCalls = 0;

private:
    Props props_;
};

class NameContainer : public unaflow::Container<TwoSliceState, NameComponent> {
public:
    explicit NameContainer(std::shared_ptr<Store> store) : Container(std::move(store)) {
        AccessibilityIds::setAccessiblityScreen(*this, AccessibilityIds::Screens::editName);
    }

    std::vector<std::string> hooks;
    // Mutable because map() is const yet has to count its runs.
    mutable int mapCalls = 0;

protected:
    unaflow::Scope<TwoSliceState> scope() const override { return unaflow::Scope<TwoSliceState>::of(&TwoSliceState::nameForm); }

    Props map(const TwoSliceState& state) const override {
        ++mapCalls;
        Props props;
        props.name = state.nameForm.name;
        // The lambda owns the binding it captures, so it stays usable after map() returns. set()
        // writes the store, and the new name comes back later as props.
        props.onEdit = [binding = store()->binding(&TwoSliceState::nameForm, UNAFLOW_FIELD(NameForm, name))](std::string text) {
            binding.set(text);
        };
        return props;
    }

    void onContainerDidLoad(Store&) override { hooks.push_back("didLoad"); }
    void onContainerAppear(Store&) override { hooks.push_back("appear"); }
    void onContainerDisappear(Store&) override { hooks.push_back("disappear"); }
};

// Resets what it showed however it goes, as a screen with a form does; records where the test can read
// it after the container is gone.
class LeavingContainer final : public NameContainer {
public:
    LeavingContainer(std::shared_ptr<Store> store, std::vector<std::string>& record) : NameContainer(std::move(store)), record_(record) {}
    // Called here and not left to a base class: once this destructor has ended, virtual calls no
    // longer reach the override below and the record would get no entry.
    ~LeavingContainer() override { disappear(); }

protected:
    void onContainerDisappear(Store&) override { record_.push_back("disappear"); }

private:
    // Refers to the test's vector, which must outlive the container.
    std::vector<std::string>& record_;
};

class ContainerTest : public ::testing::Test {
protected:
    // Declared before store because members are initialised in this order and the store's runtime
    // takes it.
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    std::shared_ptr<Store> store =
        Store::create(TwoSliceState{}, {}, unaflow::StoreRuntime{main, std::make_shared<unaflow::ManualExecutor>(), nullptr});
    void pump() { unaflow::pumpEvents(main.get()); }
    void rename(const std::string& name) { store->binding(&TwoSliceState::nameForm, UNAFLOW_FIELD(NameForm, name)).set(name); }
};

TEST_F(ContainerTest, MapsAtLoadThenOnlyWhenItsSliceChanges) {
    NameContainer container(store);
    EXPECT_EQ(container.mapCalls, 0) << "nothing is mapped before the first show";
    container.show();
    EXPECT_EQ(container.mapCalls, 1);
    EXPECT_EQ(container.component()->setPropsCalls, 1);

    store->dispatch(Bump{});
    store->dispatch(Bump{});
    pump();
    EXPECT_EQ(container.mapCalls, 1) << "the counter is outside the scope";

    rename("Ann");
    pump();
    EXPECT_EQ(container.mapCalls, 2);
    EXPECT_EQ(container.component()->setPropsCalls, 2);
    EXPECT_EQ(container.component()->edit->text(), "Ann");

    // Changed and changed back between two deliveries: mapped, but equal props are not set again.
    rename("Bo");
    rename("Ann");
    pump();
    EXPECT_EQ(container.component()->setPropsCalls, 2);
}

// Loading happens once per container and appearing once per show, so the second show adds only
// another "appear".
TEST_F(ContainerTest, HooksRunInOrderOverShowHideShow) {
    NameContainer container(store);
    container.show();
    container.hide();
    container.show();
    EXPECT_EQ(container.hooks, (std::vector<std::string>{"didLoad", "appear", "disappear", "appear"}));
}

TEST_F(ContainerTest, GoingAwayRunsTheDisappearHookOnceWhetherHiddenOrDeleted) {
    const struct {
        const char* name;
        bool show;
        bool hideFirst;
        // Expected hook runs: one that never appeared owes none, and one already hidden must not
        // add a second when deleted.
        std::size_t disappears;
    } cases[] = {
        {"deleted with its page, never hidden", true, false, 1},
        {"hidden, then deleted", true, true, 1},
        {"never shown", false, false, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> record;
        auto page = std::make_unique<QWidget>();
        auto* container = new LeavingContainer(store, record);
        // The page owns the container from here, so page.reset() deletes both. It is added before
        // the page is shown and so appears with it.
        container->setParent(page.get());
        if (c.show) page->show();
        if (c.hideFirst) page->hide();
        page.reset();
        EXPECT_EQ(record.size(), c.disappears) << c.name;
    }
}

TEST_F(ContainerTest, DestroyingItWithANotificationQueuedIsSafe) {
    auto container = std::make_unique<NameContainer>(store);
    container->show();
    rename("late");
    // Guards the set-up: without a queued delivery the reset below would prove nothing.
    ASSERT_GT(main->pendingCount(), 0u);
    container.reset();
    pump();  // the queued delivery finds no subscriber
    SUCCEED();
}

TEST_F(ContainerTest, TypingSurvivesTheStoresEchoOfEveryKey) {
    NameContainer container(store);
    container.show();
    container.activateWindow();
    // A widget reports keyboard focus only in the active window, and the focus checks below depend
    // on it.
    QApplication::setActiveWindow(&container);
    // Found the way UI automation finds it.
    auto* edit = container.findChild<QLineEdit*>("editName_nameTextField");
    ASSERT_EQ(edit, container.component()->edit);
    EXPECT_EQ(container.objectName(), "editName");
    edit->setFocus();
    pump();
    ASSERT_TRUE(edit->hasFocus());

    const QString typed = "Tessa loom";
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClick(edit, typed.at(i).toLatin1());
        pump();  // the store reduced the key and echoed the props back
        ASSERT_EQ(container.component()->edit, edit);
        EXPECT_TRUE(edit->hasFocus());
        // The cursor stands right after the typed key: at i = 4 the text is "Tessa" and the
        // position 5.
        EXPECT_EQ(edit->cursorPosition(), i + 1);
        EXPECT_EQ(edit->text(), typed.left(i + 1));
        EXPECT_EQ(store->state()->nameForm.name, typed.left(i + 1).toStdString());
    }
    // One call from the load and one for each of the ten keys make 11. Props arrive on every echo;
    // it is the write to the line edit that is left out.
    EXPECT_EQ(container.component()->setPropsCalls, 1 + typed.size());

    // A key in the middle: rewriting the text from the echo would throw the cursor to the end.
    QTest::keyClick(edit, Qt::Key_Home);
    // Goes in at position 0, so the cursor must end at 1 and not at 11, the end of the new text.
    QTest::keyClick(edit, 'X');
    pump();
    EXPECT_EQ(edit->text(), "X" + typed);
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_EQ(store->state()->nameForm.name, ("X" + typed).toStdString());
    container.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/container-typing.png"));
}

// Each setter returns whether it wrote. It declines when the value is already there, or when the
// user is busy with the text or the slider.
TEST(EditorSettersTest, WriteOnlyWhatDiffersAndNotUnderTheUsersHand) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    auto* check = new QCheckBox(&window);
    auto* slider = new QSlider(&window);
    window.setLayout(new QVBoxLayout);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, other, check, slider}) window.layout()->addWidget(w);
    window.show();
    QApplication::setActiveWindow(&window);
    QSignalSpy toggled(check, &QCheckBox::toggled);
    QSignalSpy moved(slider, &QSlider::valueChanged);

    EXPECT_TRUE(unaflow::setTextIfIdle(*edit, "a"));
    EXPECT_FALSE(unaflow::setTextIfIdle(*edit, "a"));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_TRUE(unaflow::setTextIfIdle(*edit, "")) << "focus alone does not hold a change back";
    QTest::keyClick(edit, 'a');
    // Created after the key press so that the user's own change is not counted. The later write of
    // "b" is the one change it could see.
    QSignalSpy edited(edit, &QLineEdit::textChanged);
    EXPECT_FALSE(unaflow::setTextIfIdle(*edit, "b")) << "not while the user is typing in it";
    EXPECT_EQ(edit->text(), "a");
    // Moving the focus away ends the typing, so the write refused above now goes through.
    other->setFocus();
    EXPECT_TRUE(unaflow::setTextIfIdle(*edit, "b"));

    EXPECT_TRUE(unaflow::setCheckedIfChanged(*check, true));
    EXPECT_FALSE(unaflow::setCheckedIfChanged(*check, true));

    EXPECT_TRUE(unaflow::setValueIfIdle(*slider, 40));
    // A slider held down counts as in use, so 60 is refused and 40 stays.
    slider->setSliderDown(true);
    EXPECT_FALSE(unaflow::setValueIfIdle(*slider, 60));
    EXPECT_EQ(slider->value(), 40);

    EXPECT_EQ(edited.count(), 0) << "values from props are not echoed as user input";
    EXPECT_EQ(edit->text(), "b");
    // The box went from off to on and the slider from 0 to 40, yet neither spy saw a signal.
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_EQ(moved.count(), 0);
}

}  // namespace
