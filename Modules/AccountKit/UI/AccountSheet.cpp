/*
 * Implements the common frame of the account-editing sheets. The constructor builds title, field
 * column and save button inside a TextForm; addField then puts fields above the button, and
 * setFrameProps supplies the dismiss action, loading state and alert. Focus reports, validation
 * messages and focus() all end in refreshFields, which asks the derived sheet's fieldProps for
 * each field again. A field's index is its place in both `fields_` and `inputs_`, and `focused_`
 * uses the same numbering. Callbacks that may run during destruction check `alive_` before
 * touching the sheet.
 */
#include "Modules/AccountKit/UI/AccountSheet.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>  // AlertPresenter.h keeps a QPointer to one
#include <QVBoxLayout>

#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UIKit/Typography.h"
#include "Modules/Validation/UI/TextForm.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

namespace {

QString sheetText(const std::string& key) { return QString::fromStdString(platform::Localizer::localized(key)); }

}  // namespace

AccountSheet::AccountSheet(const std::string& titleKey) {
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, qColor("tlBackground"));
    setPalette(background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    // The builder captures `titleKey` by reference, so it has to run before this constructor
    // returns. It also sets `fieldsBox_` and `save_`, which addField and setFrameProps use without
    // a null check.
    form_ = new TextForm(
        [this, &titleKey](Validating&) {
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(spacing);
            title_ = new QLabel(sheetText(titleKey), content);
            title_->setTextFormat(Qt::PlainText);
            title_->setFont(Font::of(FontSpec{FontFace::sourceSansProBold, 38}));
            title_->setAlignment(Qt::AlignCenter);
            QPalette palette = title_->palette();
            palette.setColor(QPalette::WindowText, Qt::white);
            title_->setPalette(palette);
            column->addWidget(title_);

            fieldsBox_ = new QWidget(content);
            fieldsBox_->setFixedWidth(fieldsWidth);
            auto* fieldColumn = new QVBoxLayout(fieldsBox_);
            fieldColumn->setContentsMargins(0, 0, 0, 0);
            fieldColumn->setSpacing(spacing);
            save_ = new StyledButton(MainButtonStyle(true), sheetText("editName_save"), fieldsBox_);
            save_->setAction([this] { save(); });
            fieldColumn->addWidget(save_);
            column->addWidget(fieldsBox_, 0, Qt::AlignHCenter);
            return content;
        },
        this);
    layout->addStretch(1);
    layout->addWidget(form_);
    layout->addStretch(1);

    // Over the top-leading corner, outside the layout; the content starts below it, so a long
    // title never crowds it.
    close_ = new CloseButton([this] { dismiss(); }, this);
    close_->move(closeInset, closeInset);
    close_->raise();
    // The top margin is the larger of the plain inset and the room the button takes: with a button
    // 30 high, 20 + 30 + 24 = 74 wins over 50, while a height of 6 or less keeps 50.
    layout->setContentsMargins(inset, std::max(inset, closeInset + close_->sizeHint().height() + spacing), inset, inset);

    messages_ = form_->validating().changed.publisher().sink([this](std::monostate) { refreshFields(); });
}

// Runs before the members and child widgets are destroyed, so a callback fired during that
// teardown finds the flag false, or the weak pointer expired, and returns.
AccountSheet::~AccountSheet() { *alive_ = false; }

// expandedTo takes the larger value per dimension: a layout needing 480 by 420 gives 560 by 420.
QSize AccountSheet::minimumSizeHint() const { return QWidget::minimumSizeHint().expandedTo(minimumSheetSize); }

AuthTextField* AccountSheet::addField() {
    auto* field = new AuthTextField({}, fieldsBox_);
    auto* column = static_cast<QVBoxLayout*>(fieldsBox_->layout());
    // Inserting at the save button's position pushes the button down: with two fields it sits at
    // 2, so the new field takes 2 and the button moves to 3.
    column->insertWidget(column->indexOf(save_), field);
    auto* input = field->findChild<QLineEdit*>(QStringLiteral("authTextFieldInput"));
    const int index = static_cast<int>(fields_.size());
    fields_.push_back(field);
    // Stored even when null, so that `inputs_` and `fields_` keep matching indices; code that
    // reads `inputs_` has to allow for null.
    inputs_.push_back(input);
    if (input) {
        // Tab goes from field to field and on to the save button; the eye buttons come after it.
        QLineEdit* previous = nullptr;
        // Ends with the last non-null line edit before this one, skipping fields that have none.
        for (QLineEdit* earlier : inputs_) {
            if (earlier && earlier != input) previous = earlier;
        }
        if (previous) QWidget::setTabOrder(previous, input);
        QWidget::setTabOrder(input, save_);
        input->installEventFilter(this);
        connect(input, &QLineEdit::returnPressed, this, [this, index] { returnPressed(index); });
        // A message about the text goes as soon as the text changes.
        connect(input, &QLineEdit::textEdited, this, [this, index] { form_->fieldEdited(static_cast<std::size_t>(index)); });
    }
    return field;
}

void AccountSheet::setFrameProps(std::function<void()> dismiss, unaflow::Binding<AlertStatus> alert,
                                 std::shared_ptr<unaflow::Executor> main, bool isLoading) {
    dismiss_ = std::move(dismiss);
    save_->setButtonStyle(MainButtonStyle(true, isLoading));
    // The presenter is made once, on the first call with an executor; the `alert` and `main` of
    // later calls are not used, and only the reconcile below runs again.
    if (!alert_ && main) {
        alert_ = std::make_unique<unaflow::AlertPresenter>(this, std::move(alert), std::move(main));
        // After an alert the keyboard goes back to the field it was about, never to the close button.
        alert_->setOnClosed([alive = std::weak_ptr<bool>(alive_), self = this] {
            const auto sheet = alive.lock();
            if (sheet && *sheet) self->focus(self->fieldInNeed());
        });
    }
    if (alert_) alert_->reconcile();
}

AuthTextField::Props AccountSheet::baseFieldProps(int index) {
    AuthTextField::Props props;
    // An empty `focused_` equals no index, so without focus no field is marked as focused.
    props.isFocused = focused_ == index;
    props.eyeButtonHidden = false;
    // A field may report losing the focus while QWidget's destructor deletes it, after this sheet's
    // own members are gone: `alive` says whether the sheet may still be used.
    props.onFocusChange = [alive = std::weak_ptr<bool>(alive_), self = this, index](bool focused) {
        const auto sheet = alive.lock();
        if (!sheet || !*sheet) return;
        // A loss clears the state only if this field still holds it. If field 1 reports gaining
        // the focus before field 0 reports losing it, the late report leaves 1 in place.
        if (focused) {
            self->focused_ = index;
        } else if (self->focused_ == index) {
            self->focused_.reset();
        }
        self->refreshFields();
    };
    return props;
}

void AccountSheet::returnPressed(int) {}

void AccountSheet::refreshFields() {
    for (std::size_t index = 0; index < fields_.size(); ++index) fields_[index]->setProps(fieldProps(static_cast<int>(index)));
}

void AccountSheet::focus(std::optional<int> index) {
    // Set before the keyboard focus moves, so a focus report triggered by setFocus already finds
    // the new state.
    focused_ = index;
    // Null for an empty index, one out of range, or a field without a line edit; in these cases
    // the keyboard focus is cleared instead.
    QLineEdit* input = index && *index >= 0 && *index < static_cast<int>(inputs_.size()) ? inputs_[static_cast<std::size_t>(*index)] : nullptr;
    if (input) {
        input->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* current = focusWidget()) {
        current->clearFocus();
    }
    refreshFields();
}

Validating& AccountSheet::validating() { return form_->validating(); }

bool AccountSheet::validate(const std::vector<Validating::ValidationType>& types) {
    return form_->validate(types, TextForm::Animation::easeInOut);
}

// The binding refers to `text` rather than copying it, so the string must live as long as the
// binding does.
unaflow::Binding<std::string> AccountSheet::localText(std::string& text) {
    return unaflow::Binding<std::string>([&text] { return text; }, [&text](const std::string& value) { text = value; });
}

void AccountSheet::dismiss() {
    // Empty until setFrameProps has been called, and until then closing does nothing.
    if (dismiss_) dismiss_();
}

int AccountSheet::fieldInNeed() const {
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        const auto* tip = fields_[index]->findChild<QLabel*>(QStringLiteral("authTextFieldTip"));
        // Visibility is asked relative to the field, so a shown message counts even while the
        // sheet itself is hidden.
        if (tip && tip->isVisibleTo(fields_[index])) return static_cast<int>(index);
    }
    return 0;
}

void AccountSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The keyboard starts in the first field.
    focus(fields_.empty() ? std::nullopt : std::optional<int>(0));
}

void AccountSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AccountSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        for (QLineEdit* input : inputs_) {
            if (watched == input) {
                dismiss();
                // Consumes the key, so the line edit does not see it and it cannot travel on to
                // keyPressEvent and dismiss a second time.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tessaloom
