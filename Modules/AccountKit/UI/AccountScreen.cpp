#include "Modules/AccountKit/UI/AccountScreen.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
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

AccountScreen::~AccountScreen() = default;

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
    for (QLineEdit* input : inputs) {
        if (!input) continue;
        input->installEventFilter(this);
        inputs_.push_back(input);
    }
}

void AccountScreen::presentAlert(const unaflow::Binding<AlertStatus>& status, const std::shared_ptr<unaflow::Executor>& main) {
    if (!alert_ && main) alert_ = std::make_unique<unaflow::AlertPresenter>(this, status, main);
    if (alert_) alert_->reconcile();
}

void AccountScreen::endEditingLater() {
    QTimer::singleShot(0, this, [self = QPointer<AccountScreen>(this)] {
        if (!self) return;
        if (QWidget* current = self->window()->focusWidget()) current->clearFocus();
        self->resetFocusedField();
        self->refreshFields();
    });
}

void AccountScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QWidget* current = focusWidget()) current->clearFocus();
    resetFocusedField();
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
