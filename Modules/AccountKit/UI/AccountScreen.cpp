#include "Modules/AccountKit/UI/AccountScreen.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>  // AlertPresenter.h keeps a QPointer to one
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "Modules/AccountKit/UI/AccountScreenParts.h"
#include "Modules/Validation/UI/TextForm.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

AccountScreen::AccountScreen() { accountscreen::fillBackground(*this); }

AccountScreen::~AccountScreen() { *alive_ = false; }

void AccountScreen::buildForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 24);
    form_ = new TextForm([this](Validating&) { return buildContent(); }, this);
    // The content spans the whole width (the close button sits at the leading edge) and is centred
    // vertically.
    layout->addStretch(1);
    layout->addWidget(form_);
    layout->addStretch(1);
    messages_ = form_->validating().changed.publisher().sink([this](std::monostate) { refreshFields(); });
    refreshFields();
}

void AccountScreen::watchInputs(std::initializer_list<QLineEdit*> inputs) {
    std::size_t place = 0;
    for (QLineEdit* input : inputs) {
        const std::size_t at = place++;
        if (!input) continue;
        input->installEventFilter(this);
        inputs_.push_back(input);
        // A message about the text goes as soon as the text changes.
        connect(input, &QLineEdit::textEdited, this, [this, at] { form_->fieldEdited(at); });
    }
    // Tab goes from field to field; the eye buttons come after the last one.
    for (std::size_t index = 1; index < inputs_.size(); ++index) QWidget::setTabOrder(inputs_[index - 1], inputs_[index]);
}

void AccountScreen::presentAlert(const unaflow::Binding<AlertStatus>& status, const std::shared_ptr<unaflow::Executor>& main) {
    if (!alert_ && main) {
        alert_ = std::make_unique<unaflow::AlertPresenter>(this, status, main);
        // After an alert the keyboard goes back to the fields, never to the close button.
        alert_->setOnClosed([self = QPointer<AccountScreen>(this)] {
            if (self) self->focusFieldInNeed();
        });
    }
    if (alert_) alert_->reconcile();
}

void AccountScreen::endEditingLater() {
    QTimer::singleShot(0, this, [self = QPointer<AccountScreen>(this)] {
        if (!self) return;
        if (QWidget* current = self->window()->focusWidget()) current->clearFocus();
        self->resetFocusedField();
        // A field a message is about takes the keyboard, so the user can mend it at once.
        if (QLineEdit* flagged = self->flaggedInput()) flagged->setFocus(Qt::OtherFocusReason);
        self->refreshFields();
    });
}

QLineEdit* AccountScreen::flaggedInput() const {
    for (QLineEdit* input : inputs_) {
        const QWidget* field = input->parentWidget() ? input->parentWidget()->parentWidget() : nullptr;
        const auto* tip = field ? field->findChild<QLabel*>(QStringLiteral("authTextFieldTip")) : nullptr;
        if (tip && tip->isVisibleTo(field)) return input;
    }
    return nullptr;
}

void AccountScreen::focusFieldInNeed() {
    QLineEdit* input = flaggedInput();
    if (!input && !inputs_.empty()) input = inputs_.front();
    if (input && input->isVisible()) input->setFocus(Qt::OtherFocusReason);
}

void AccountScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QWidget* current = focusWidget()) current->clearFocus();
    resetFocusedField();
    // The keyboard starts in the first field.
    if (!inputs_.empty()) inputs_.front()->setFocus(Qt::OtherFocusReason);
    refreshFields();
}

void AccountScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AccountScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        std::find(inputs_.begin(), inputs_.end(), watched) != inputs_.end()) {
        dismiss();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tessaloom
