#include "Unaflow/Qt/AlertPresenter.h"

#include <functional>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace unaflow {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

QString& messageBoxSheet() {
    static QString sheet;
    return sheet;
}

QMessageBox* makeBox(QWidget* host, const QString& title, const QString& message) {
    auto* box = new QMessageBox(host);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(message);
    // No icon, so no empty gutter beside the text.
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    // The message is the backend's or a file's text as often as ours: shown as typed, never as
    // markup. setTextFormat() reaches the title's label only; the message has a label of its own,
    // which otherwise reads anything that looks like markup as markup and opens its links.
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
        informative->setOpenExternalLinks(false);
    }
    if (!messageBoxSheet().isEmpty()) box->setStyleSheet(messageBoxSheet());
    // Wide enough that one sentence stays on one or two lines (a message box sizes itself from
    // its labels and ignores a minimum width set on it; a spacer across the grid is respected).
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        // Without an icon the box still indents its text by a fixed spacer in the first column:
        // an empty gutter. The text starts at the margin instead.
        for (int index = 0; index < grid->count(); ++index) {
            QLayoutItem* item = grid->itemAt(index);
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            if (item->spacerItem() && row == 0 && column == 0) {
                item->spacerItem()->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
            }
        }
        grid->addItem(new QSpacerItem(messageBoxMinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
        // The width the spacer adds goes to the texts' column, not to the empty first one.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            const int index = grid->indexOf(label);
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            if (index >= 0) grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            grid->setColumnStretch(column, 1);
            // The text column starts at the margin: no spacing after the empty first column.
            if (column > 0) grid->setHorizontalSpacing(0);
        }
    }
    return box;
}

QPushButton* addKitButton(QMessageBox* box, const QString& title, QMessageBox::ButtonRole role, const char* kind) {
    // The kind is set before the box lays the button out (which polishes it), so the style sheet
    // selects on it; and no icon: the platform theme's stock pictures (a tick, a cross) do not
    // belong on the kit's buttons.
    auto* button = new QPushButton(title);
    button->setProperty("alertKind", QString::fromLatin1(kind));
    button->setIcon(QIcon());
    box->addButton(button, role);
    return button;
}

const char* kindOf(Alert::Button::Kind kind) {
    switch (kind) {
        case Alert::Button::Kind::cancel: return "cancel";
        case Alert::Button::Kind::destructive: return "destructive";
        case Alert::Button::Kind::standard: break;
    }
    return "primary";
}

QMessageBox::ButtonRole roleOf(Alert::Button::Kind kind) {
    switch (kind) {
        case Alert::Button::Kind::cancel: return QMessageBox::RejectRole;
        case Alert::Button::Kind::destructive: return QMessageBox::DestructiveRole;
        case Alert::Button::Kind::standard: break;
    }
    return QMessageBox::AcceptRole;
}

// The box takes the keyboard at once, wherever the focus was (a window manager may not hand focus to
// a new window that did not come from a click).
void present(QMessageBox* box) {
    box->open();
    box->raise();
    box->activateWindow();
}

}  // namespace

void setMessageBoxStyleSheet(const QString& sheet) { messageBoxSheet() = sheet; }

AlertPresenter::AlertPresenter(QWidget* host, Binding<AlertStatus> status, std::shared_ptr<Executor> main)
    : host_(host) {
    modifier_ = std::make_unique<AlertModifier>(std::move(status), std::move(main), [this] { showItem(); });
    // A status presented when the screen is made is shown at once.
    showItem();
}

AlertPresenter::~AlertPresenter() { closeBoxQuietly(); }

void AlertPresenter::reconcile() { modifier_->reconcile(); }

QMessageBox* AlertPresenter::messageBox() const { return box_; }

void AlertPresenter::closeBoxQuietly() {
    if (!box_) return;
    QMessageBox* box = box_;
    box_ = nullptr;
    box->disconnect(this);
    box->close();
}

void AlertPresenter::showItem() {
    const auto& item = modifier_->item();
    if (item == shown_ && (box_ || !item)) return;
    closeBoxQuietly();
    shown_ = item;
    if (!item || !host_) return;

    const Alert alert = AlertModifier::alertContent(*item);
    auto* box = makeBox(host_, text(alert.title), alert.message ? text(*alert.message) : QString());
    // The actions run after the box closed, in the order the user could see them.
    auto actions = std::make_shared<std::vector<std::pair<QAbstractButton*, std::function<void()>>>>();
    QPushButton* cancel = nullptr;
    QPushButton* firstStandard = nullptr;
    for (const auto& button : alert.buttons) {
        QPushButton* added = addKitButton(box, text(button.label), roleOf(button.kind), kindOf(button.kind));
        if (button.kind == Alert::Button::Kind::cancel && !cancel) cancel = added;
        if (button.kind == Alert::Button::Kind::standard && !firstStandard) firstStandard = added;
        // Return never reaches a destructive button through the dialog's default: only a click or
        // Space on it, after Tab moved there, runs it.
        if (button.kind == Alert::Button::Kind::destructive) added->setAutoDefault(false);
        actions->emplace_back(added, button.action);
    }
    // The safe choice is the default and Esc's: Cancel where there is one, else the first plain button.
    if (QPushButton* safe = cancel ? cancel : firstStandard) {
        box->setDefaultButton(safe);
        box->setEscapeButton(safe);
        safe->setFocus(Qt::OtherFocusReason);
    }
    box_ = box;
    connect(box, &QMessageBox::finished, this, [this, box, actions] {
        QAbstractButton* clicked = box->clickedButton();
        userClosed(box);
        // An action may end the screen, and this presenter with it.
        const QPointer<AlertPresenter> self(this);
        for (const auto& [button, action] : *actions) {
            if (button == clicked && action) action();
        }
        if (self && self->onClosed_) self->onClosed_();
    });
    present(box);
}

void AlertPresenter::userClosed(QMessageBox* box) {
    if (box != box_) return;
    box_ = nullptr;
    shown_.reset();
    modifier_->setItem(std::nullopt);
}

TextAlertPresenter::TextAlertPresenter(QWidget* host, Binding<std::optional<std::string>> text, std::string title,
                                       std::string dismissButtonTitle)
    : host_(host), text_(std::move(text)), title_(std::move(title)),
      dismissButtonTitle_(std::move(dismissButtonTitle)) {
    reconcile();
}

TextAlertPresenter::~TextAlertPresenter() { closeBoxQuietly(); }

void TextAlertPresenter::closeBoxQuietly() {
    if (!box_) return;
    QMessageBox* box = box_;
    box_ = nullptr;
    box->disconnect(this);
    box->close();
}

QMessageBox* TextAlertPresenter::messageBox() const { return box_; }

void TextAlertPresenter::reconcile() {
    const std::optional<std::string> current = text_.get();
    if (current == shown_ && (box_ || !current)) return;
    closeBoxQuietly();
    shown_ = current;
    if (!current || !host_) return;
    auto* box = makeBox(host_, text(title_), text(*current));
    QPushButton* dismiss = addKitButton(box, text(dismissButtonTitle_), QMessageBox::AcceptRole, "primary");
    box->setDefaultButton(dismiss);
    box->setEscapeButton(dismiss);
    dismiss->setFocus(Qt::OtherFocusReason);
    box_ = box;
    connect(box, &QMessageBox::finished, this, [this, box] {
        if (box != box_) return;
        box_ = nullptr;
        shown_.reset();
        text_.set(std::nullopt);
    });
    present(box);
}

std::unique_ptr<TextAlertPresenter> errorAlert(QWidget* host, Binding<std::optional<std::string>> error,
                                               std::string title, std::string dismissButtonTitle) {
    return std::make_unique<TextAlertPresenter>(host, std::move(error), std::move(title), std::move(dismissButtonTitle));
}

std::unique_ptr<TextAlertPresenter> messageAlert(QWidget* host, Binding<std::optional<std::string>> message,
                                                 std::string title, std::string dismissButtonTitle) {
    return std::make_unique<TextAlertPresenter>(host, std::move(message), std::move(title), std::move(dismissButtonTitle));
}

}  // namespace unaflow
