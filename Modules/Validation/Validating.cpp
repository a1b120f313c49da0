/*
 * Runs the rule that belongs to a field's kind and keeps the outcome as an optional message in the
 * one member field() picks for that kind. The single validate() and clear() write through field()
 * before they send changed, so an observer reads the new message. The list overload repeats the
 * single one and then judges the stored messages.
 */
#include "Modules/Validation/Validating.h"

#include <functional>

#include "BaseKit/Hashing.h"
#include "Modules/Validation/Validators.h"

namespace tessaloom {

namespace {

using Case = Validating::ValidationType::Case;

std::optional<ValidationError> ruleFor(const Validating::ValidationType& type) {
    switch (type.kind()) {
        case Case::email:
            return validateEmail(type.text());
        case Case::firstName:
        case Case::lastName:
            return validateNotBlank(type.text());
        case Case::currentPassword:
        case Case::password:
        case Case::oldPassword:
            return validatePassword(type.text());
        case Case::confirmPassword:
            return validateConfirmPassword(type.confirmation(), type.text());
    }
    return std::nullopt;
}

}  // namespace

Validating::Message& Validating::field(Case kind) {
    switch (kind) {
        case Case::email:
            return emailError_;
        case Case::firstName:
            return firstNameError_;
        case Case::lastName:
            return lastNameError_;
        case Case::currentPassword:
            return currentPasswordError_;
        case Case::password:
            return passwordError_;
        case Case::oldPassword:
            return oldPasswordError_;
        case Case::confirmPassword:
            // Leaves the switch for the return below, so that every path yields a reference.
            break;
    }
    return confirmPasswordError_;
}

// field() only picks a member and writes nothing, so the cast modifies no object, and the result
// is const again.
const Validating::Message& Validating::message(Case kind) const { return const_cast<Validating&>(*this).field(kind); }

void Validating::validate(const ValidationType& type) {
    const auto error = ruleFor(type);
    field(type.kind()) = error ? Message(error->reason()) : std::nullopt;
    changed.send();
}

void Validating::clear(ValidationType::Case kind) {
    // Only a shown message changes anything: typing in a clean field sends nothing.
    if (!field(kind)) return;
    field(kind).reset();
    changed.send();
}

bool Validating::validate(const std::vector<ValidationType>& types) {
    // Each type sends changed by itself: in a list of three, a handler of the first send still
    // sees the older messages of the other two.
    for (const auto& type : types) validate(type);
    return !emailError_ && !firstNameError_ && !lastNameError_ && !currentPasswordError_ && !passwordError_ &&
           !oldPasswordError_ && !confirmPasswordError_;
}

}  // namespace tessaloom

std::size_t std::hash<tessaloom::Validating::ValidationType>::operator()(
    const tessaloom::Validating::ValidationType& type) const noexcept {
    std::size_t seed = 0;
    basekit::hashInto(seed, type.ordinal());
    basekit::hashInto(seed, type.text());
    // Other kinds hold an empty confirmation, so leaving it out still gives equal values equal
    // hashes.
    if (type.kind() == tessaloom::Validating::ValidationType::Case::confirmPassword) basekit::hashInto(seed, type.confirmation());
    return seed;
}
