#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "Modules/Validation/Validating.h"

namespace tessaloom {

// The frame of an account screen's content: it owns the screen's one Validating object, made with
// every message empty when the frame is made and kept for as long as it lives, and hands it to the
// content it builds once. The content shows the messages under its fields and calls validate() from
// its main action.
class TextForm : public QWidget {
public:
    // How appearing messages come in: at once, or faded in with an ease-in-out curve.
    enum class Animation { easeInOut };

    static constexpr int fadeMilliseconds = 200;

    explicit TextForm(std::function<QWidget*(Validating&)> content, QWidget* parent = nullptr);
    ~TextForm() override;

    Validating& validating() { return *validating_; }
    QWidget* content() const { return content_; }

    // Validating::validate over the list. With an animation, the field messages ("authTextFieldTip")
    // that this call made appear fade in.
    bool validate(const std::vector<Validating::ValidationType>& types, std::optional<Animation> animation = std::nullopt);

    // The user edited the place-th field: its message goes. A screen lists the fields it validates in
    // the order they stand on it, so the place-th type of the last validate() is that field's.
    void fieldEdited(std::size_t place);

private:
    std::unique_ptr<Validating> validating_;
    QWidget* content_ = nullptr;
    std::vector<Validating::ValidationType::Case> validatedCases_;  // of the last validate(), in order
};

}  // namespace tessaloom
