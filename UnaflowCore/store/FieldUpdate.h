#pragma once

#include <string>
#include <typeindex>

#include "UnaflowCore/store/AnyEquatable.h"

namespace unaflow {

// The type-erased side of Actions::UpdateFormField: what the store, the loggers and tests can ask of
// a field update without knowing its value type. The store applies an update addressed to a form
// type through FieldUpdateBase<Form>::apply instead of calling that form's reducer.
class FieldUpdate {
public:
    virtual ~FieldUpdate() = default;

    // The field's path inside the form, as named where the path was made ("email", "outlineEffect.width").
    virtual const std::string& pathName() const = 0;
    // The form type the path starts from.
    virtual std::type_index formType() const = 0;
    // The new value, type-erased and comparable. May be a secret: print it only when !isSecret().
    virtual AnyEquatable erasedValue() const = 0;
    // True when the value must never be printed (a password or a token).
    virtual bool isSecret() const = 0;

protected:
    FieldUpdate() = default;
    FieldUpdate(const FieldUpdate&) = default;
    FieldUpdate& operator=(const FieldUpdate&) = default;
};

// A field update addressed to forms of type Form.
template <class Form>
class FieldUpdateBase : public FieldUpdate {
public:
    // Writes the value through the path's setter (a custom setter included).
    virtual void apply(Form& form) const = 0;
    std::type_index formType() const override { return typeid(Form); }
};

}  // namespace unaflow
