/*
 * Wraps one Qt colour dialog and passes its colour changes on to observers. A colour the user
 * picks and one set by code both end in the same notify loop. The panel owns the observer list,
 * while the dialog's signal and the subscriptions refer to it weakly, so a subscription may
 * outlive the panel. Lending moves the dialog itself into another window, and the lent flag
 * changes what showing and hiding do until it is taken back.
 */
#include "Platform/Widgets/ColorPanel.h"

#include <algorithm>
#include <utility>

#include <QColorDialog>
#include <QSignalBlocker>

namespace platform {

struct ColorPanel::Observers {
    std::vector<std::pair<std::size_t, ColorChanged>> entries;
    // Starts at 1 because id 0 marks a subscription that holds nothing.
    std::size_t nextId = 1;

    void notify(const QColor& color) {
        // A copy: an observer may subscribe or unsubscribe while being told.
        const auto snapshot = entries;
        for (const auto& [id, onChange] : snapshot) {
            // An observer told earlier in this round may have ended a later one's subscription, so
            // the live list is asked before each call. One added meanwhile first hears the next
            // colour.
            const bool stillThere =
                std::any_of(entries.begin(), entries.end(), [id = id](const auto& entry) { return entry.first == id; });
            if (stillThere) onChange(color);
        }
    }
};

ColorPanel& ColorPanel::shared() {
    // Deliberately never destroyed: the dialog must not outlive the QApplication's teardown order.
    static auto* panel = new ColorPanel;
    return *panel;
}

ColorPanel::ColorPanel() : dialog_(new QColorDialog), observers_(std::make_shared<Observers>()) {
    dialog_->setOption(QColorDialog::DontUseNativeDialog);
    dialog_->setOption(QColorDialog::ShowAlphaChannel);
    dialog_->setOption(QColorDialog::NoButtons);
    dialog_->setWindowTitle(QStringLiteral("Colors"));
    QObject::connect(dialog_, &QColorDialog::currentColorChanged, dialog_,
                     [weak = std::weak_ptr<Observers>(observers_)](const QColor& color) {
                         if (auto observers = weak.lock()) observers->notify(color);
                     });
}

// A host that is destroyed while it holds the picker deletes it as its child; the QPointer is then
// null and this delete does nothing.
ColorPanel::~ColorPanel() { delete dialog_.data(); }

void ColorPanel::show() {
    if (lent_) takePickerBack();
    dialog_->show();
    dialog_->raise();
}

void ColorPanel::hide() {
    // A lent picker is part of the borrower's window, so hiding the panel leaves it alone.
    if (!lent_) dialog_->hide();
}

bool ColorPanel::isVisible() const { return !lent_ && dialog_->isVisible(); }

QColorDialog* ColorPanel::dialog() const { return dialog_; }

QColor ColorPanel::color() const { return dialog_->currentColor(); }

void ColorPanel::setColor(const QColor& color) {
    // The dialog reports a colour with a new alpha twice, first with the old alpha; observers must
    // hear only the colour that was set.
    const QColor before = dialog_->currentColor();
    {
        const QSignalBlocker blocker(dialog_.data());
        dialog_->setCurrentColor(color);
    }
    // Setting the colour already shown tells nobody.
    if (dialog_->currentColor() != before) observers_->notify(dialog_->currentColor());
}

ColorPanel::Subscription ColorPanel::observeColor(ColorChanged onChange) {
    const std::size_t id = observers_->nextId++;
    observers_->entries.emplace_back(id, std::move(onChange));
    return Subscription(observers_, id);
}

QWidget* ColorPanel::lendPicker(QWidget* host) {
    dialog_->hide();
    // The Qt::Widget flag embeds the dialog in the host instead of opening a window; setParent
    // also hides it, hence the show() that follows.
    dialog_->setParent(host, Qt::Widget);
    dialog_->show();
    lent_ = true;
    return dialog_;
}

void ColorPanel::takePickerBack() {
    if (!lent_) return;
    lent_ = false;
    dialog_->hide();
    dialog_->setParent(nullptr, Qt::Dialog);
}

ColorPanel::Subscription& ColorPanel::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Ends the subscription held so far; otherwise its entry would stay in the list with
        // nothing left to remove it.
        reset();
        observers_ = std::move(other.observers_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void ColorPanel::Subscription::reset() {
    if (auto observers = observers_.lock(); observers && id_ != 0) {
        auto& entries = observers->entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(), [this](const auto& entry) { return entry.first == id_; }),
                      entries.end());
    }
    id_ = 0;
    observers_.reset();
}

}  // namespace platform
