#include "Modules/Validation/UI/TextForm.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSet>
#include <QVBoxLayout>

namespace tessaloom {

namespace {

const QString messageLabelName = QStringLiteral("authTextFieldTip");

QSet<QLabel*> shownMessages(const QWidget* root) {
    QSet<QLabel*> shown;
    for (QLabel* label : root->findChildren<QLabel*>(messageLabelName)) {
        if (label->isVisibleTo(root) && !label->text().isEmpty()) shown.insert(label);
    }
    return shown;
}

void fadeIn(QLabel* label) {
    auto* effect = new QGraphicsOpacityEffect(label);
    effect->setOpacity(0.0);
    label->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", label);
    fade->setDuration(TextForm::fadeMilliseconds);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    // The effect goes when the fade is over: an opacity effect left behind would repaint the label
    // off-screen for the rest of its life.
    QObject::connect(fade, &QPropertyAnimation::finished, label, [label] { label->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

TextForm::TextForm(std::function<QWidget*(Validating&)> content, QWidget* parent)
    : QWidget(parent), validating_(std::make_unique<Validating>()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = content(*validating_);
    if (content_) layout->addWidget(content_);
}

// The content goes first (as a child, in ~QWidget, after this body): its subscriptions to the
// object are over before the object goes.
TextForm::~TextForm() {
    delete content_;
    content_ = nullptr;
}

bool TextForm::validate(const std::vector<Validating::ValidationType>& types, std::optional<Animation> animation) {
    const QSet<QLabel*> before = animation ? shownMessages(this) : QSet<QLabel*>{};
    validatedCases_.clear();
    for (const auto& type : types) validatedCases_.push_back(type.kind());
    const bool valid = validating_->validate(types);
    if (animation) {
        for (QLabel* label : shownMessages(this)) {
            if (!before.contains(label)) fadeIn(label);
        }
    }
    return valid;
}

void TextForm::fieldEdited(std::size_t place) {
    if (place < validatedCases_.size()) validating_->clear(validatedCases_[place]);
}

}  // namespace tessaloom
