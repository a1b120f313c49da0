#include <memory>
#include <string>
#include <vector>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "Code/Common/UI/AuthTextField.h"
#include "Modules/AccountKit/UI/AccountBindings.h"
#include "Modules/Validation/UI/TextForm.h"
#include "Unaflow/alerts/AlertBuilder.h"

namespace tessaloom {
namespace {

using Type = Validating::ValidationType;

// A screen's content as the account screens build it: one field that shows the e-mail message.
struct OneFieldForm {
    AuthTextField* field = nullptr;
    std::unique_ptr<TextForm> form;
    unaflow::Cancellable follow;

    OneFieldForm() {
        form = std::make_unique<TextForm>([this](Validating&) {
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            field = new AuthTextField({}, content);
            column->addWidget(field);
            return content;
        });
        follow = form->validating().changed.publisher().sink([this](std::monostate) {
            AuthTextField::Props props;
            props.error = form->validating().emailError();
            field->setProps(props);
        });
        form->show();
    }

    QLabel* message() const { return field->findChild<QLabel*>(QStringLiteral("authTextFieldTip")); }
};

TEST(AccountTextForm, OwnsOneObjectAndFadesInOnlyTheMessagesThatAppear) {
    OneFieldForm screen;
    Validating* first = &screen.form->validating();
    EXPECT_TRUE(screen.form->validate({Type::email("a@b.cd")}));

    EXPECT_FALSE(screen.form->validate({Type::email("nope")}, TextForm::Animation::easeInOut));
    ASSERT_TRUE(screen.message()->isVisibleTo(screen.form.get()));
    auto* fade = dynamic_cast<QGraphicsOpacityEffect*>(screen.message()->graphicsEffect());
    ASSERT_NE(fade, nullptr) << "an appearing message fades in";
    EXPECT_LT(fade->opacity(), 1.0);
    // The fade runs on the clock; a loaded machine may need longer than its length to finish it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.message()->graphicsEffect() == nullptr; }, 10000));
    EXPECT_EQ(screen.message()->graphicsEffect(), nullptr) << "the effect goes once the fade is over";

    EXPECT_FALSE(screen.form->validate({Type::email("still wrong")}, TextForm::Animation::easeInOut));
    EXPECT_EQ(screen.message()->graphicsEffect(), nullptr) << "a message already shown does not fade again";
    EXPECT_FALSE(screen.form->validate({Type::email("")}));
    EXPECT_EQ(screen.message()->graphicsEffect(), nullptr) << "no animation asked, none given";
    EXPECT_EQ(&screen.form->validating(), first) << "the same object for the form's whole life";
}

// A registered alert raised after its screen was closed still shows, and its button then touches
// nothing of the screen.
TEST(AccountBindings, ALateAlertNeverTouchesAClosedScreen) {
    const unaflow::AnyHashable alertId(std::string("accountKitTests.lateAlert"));
    std::vector<std::string> calls;
    auto screen = std::make_unique<QWidget>();
    QWidget* raw = screen.get();
    // The guard is taken while the screen lives, as the containers do; the builder runs later, maybe
    // after the screen is gone, and must not touch the screen itself.
    unaflow::AlertBuilder::registerAlert(alertId, [close = whileAlive(raw, [raw, &calls] {
                                                       raw->hide();
                                                       calls.push_back("closed the screen");
                                                   })] {
        return unaflow::AlertBuilder::AlertStyle::customDismiss(std::string("Done"), std::string("Your request was sent"),
                                                                unaflow::Alert::Button::standard("Ok", close));
    });

    const auto whileOpen = unaflow::AlertBuilder::AlertStatus::registered(alertId);
    ASSERT_TRUE(whileOpen.isPresented());
    unaflow::AlertBuilder::buildAlert(*whileOpen.status.style()).buttons.front().action();
    EXPECT_EQ(calls, std::vector<std::string>{"closed the screen"});

    screen.reset();
    const auto late = unaflow::AlertBuilder::AlertStatus::registered(alertId);
    ASSERT_TRUE(late.isPresented()) << "a late result still raises its alert";
    const auto alert = unaflow::AlertBuilder::buildAlert(*late.status.style());
    EXPECT_EQ(alert.message, "Your request was sent");
    alert.buttons.front().action();  // under AddressSanitizer a dangling use would stop here
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace tessaloom
