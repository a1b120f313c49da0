#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QColor>
#include <QPointer>

class QColorDialog;
class QWidget;

namespace platform {

// The application's one colour panel: a floating QColorDialog that any colour control may show, and
// whose picker (the dialog's whole content) can be lent to another window, such as a pop-over next
// to a colour well, and taken back. While lent it is a plain child widget of the borrower; given back
// it is a floating panel again, hidden until shown.
class ColorPanel {
public:
    using ColorChanged = std::function<void(const QColor&)>;
    class Subscription;

    // The shared panel, made on first use (needs a QApplication).
    static ColorPanel& shared();

    ColorPanel();
    ~ColorPanel();
    ColorPanel(const ColorPanel&) = delete;
    ColorPanel& operator=(const ColorPanel&) = delete;

    void show();
    void hide();
    bool isVisible() const;

    QColor color() const;
    // Changes the colour shown; observers hear of it like of a colour the user picked.
    void setColor(const QColor& color);

    // Calls `onChange` with every new colour until the subscription is destroyed.
    [[nodiscard]] Subscription observeColor(ColorChanged onChange);

    // The picker, for a borrower to put into its own window (it becomes `host`'s child). Hides the
    // floating panel first. Lending twice moves the picker to the newer host.
    QWidget* lendPicker(QWidget* host);
    // Takes the picker back from whoever holds it; a floating panel again, hidden.
    void takePickerBack();
    bool isPickerLent() const { return lent_; }

    // The dialog itself, for tests and for the panel's own window.
    QColorDialog* dialog() const;

private:
    struct Observers;
    QPointer<QColorDialog> dialog_;
    std::shared_ptr<Observers> observers_;
    bool lent_ = false;
};

class ColorPanel::Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<Observers> observers, std::size_t id) : observers_(std::move(observers)), id_(id) {}
    Subscription(Subscription&& other) noexcept : observers_(std::move(other.observers_)), id_(other.id_) { other.id_ = 0; }
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset();
    bool isActive() const { return id_ != 0 && !observers_.expired(); }

private:
    std::weak_ptr<Observers> observers_;
    std::size_t id_ = 0;
};

}  // namespace platform
