#pragma once

#include <concepts>
#include <string>
#include <utility>

#include "UnaflowCore/store/FieldPath.h"
#include "UnaflowCore/store/FieldUpdate.h"
#include "UnaflowCore/store/RecordDescription.h"
#include "UnaflowCore/store/TypeName.h"

namespace unaflow::Actions {

// Writes one field of a form: the store applies it to every state part of type Form through the
// path's setter (a custom setter runs), and does not call that form's reducer for it; the other
// parts reduce it as any action (and ignore it). Equal when the paths have the same name and the
// values are equal. Its description names the path and prints the value, or <redacted> for a secret
// path:  UpdateFormField(keyPath: \SignInForm.password, value: <redacted>)
template <class Form, std::equality_comparable V>
struct UpdateFormField final : unaflow::FieldUpdateBase<Form> {
    UpdateFormField(unaflow::FieldPath<Form, V> path, V newValue) : keyPath(std::move(path)), value(std::move(newValue)) {}

    unaflow::FieldPath<Form, V> keyPath;
    V value;

    void apply(Form& form) const override { keyPath.set(form, value); }
    const std::string& pathName() const override { return keyPath.name(); }
    unaflow::AnyEquatable erasedValue() const override { return unaflow::AnyEquatable(value); }
    bool isSecret() const override { return keyPath.isSecret(); }

    std::string description() const {
        std::string text = "UpdateFormField(keyPath: \\" + unaflow::typeName<Form>() + "." + keyPath.name() + ", value: ";
        text += isSecret() ? std::string(unaflow::RecordDescription::redacted) : unaflow::textForm(value);
        return text + ")";
    }

    friend bool operator==(const UpdateFormField& a, const UpdateFormField& b) {
        return a.keyPath == b.keyPath && a.value == b.value;
    }
};

template <class Form, class V>
UpdateFormField(unaflow::FieldPath<Form, V>, V) -> UpdateFormField<Form, V>;

}  // namespace unaflow::Actions
