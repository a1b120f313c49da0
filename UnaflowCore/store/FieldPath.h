#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "UnaflowCore/store/RecordDescription.h"

namespace unaflow {

// A named, writable path from a form (Root) to one of its fields (V): what a writable key path
// is to Actions::UpdateFormField. Make one with UNAFLOW_FIELD(Form, field); reach deeper with then();
// give it a custom setter where writing the field must do more (the C++ form of a property
// observer: the setter sets the field and whatever depends on it).
//
// Its name identifies it: two paths with the same name are the same path (equality, logs, tests).
// A path is secret when marked with secret() or when any component's name looks like a secret
// (RecordDescription::isSecretName); updates through a secret path never print their value.
// Copies share the immutable getter and setter, so a path is cheap to copy and to use from any thread.
template <class Root, class V>
class FieldPath {
public:
    using Getter = std::function<V(const Root&)>;
    using Setter = std::function<void(Root&, V)>;

    FieldPath(std::string name, Getter getter, Setter setter, bool secret = false)
        : data_(std::make_shared<const Data>(Data{std::move(name), std::move(getter), std::move(setter), secret})) {}

    // The path of a data member, written through plain assignment.
    static FieldPath member(V Root::*field, std::string name) {
        return FieldPath(
            std::move(name), [field](const Root& root) { return root.*field; },
            [field](Root& root, V value) { root.*field = std::move(value); });
    }

    const std::string& name() const { return data_->name; }
    bool isSecret() const { return data_->secret || RecordDescription::isSecretName(data_->name); }

    V get(const Root& root) const { return data_->getter(root); }
    void set(Root& root, V value) const { data_->setter(root, std::move(value)); }

    // The same path with `setter` in place of the plain one; the setter receives the new value and
    // must store it itself.
    FieldPath withSetter(Setter setter) const {
        return FieldPath(data_->name, data_->getter, std::move(setter), data_->secret);
    }

    // The same path whose writes also call `observer(root, oldValue)` after storing the value.
    FieldPath didSet(std::function<void(Root&, const V&)> observer) const {
        auto plain = data_;
        return withSetter([plain, observer = std::move(observer)](Root& root, V value) {
            V old = plain->getter(root);
            plain->setter(root, std::move(value));
            observer(root, old);
        });
    }

    FieldPath secret() const { return FieldPath(data_->name, data_->getter, data_->setter, true); }

    // The path continued into the field's own field: "outlineEffect" then "width" is
    // "outlineEffect.width". Writing reads the whole middle value, writes the inner field and stores
    // the middle value back through this path's setter (so its custom setter runs too).
    template <class W>
    FieldPath<Root, W> then(const FieldPath<V, W>& inner) const {
        auto outer = *this;
        return FieldPath<Root, W>(
            data_->name + "." + inner.name(), [outer, inner](const Root& root) { return inner.get(outer.get(root)); },
            [outer, inner](Root& root, W value) {
                V middle = outer.get(root);
                inner.set(middle, std::move(value));
                outer.set(root, std::move(middle));
            },
            data_->secret || inner.isSecret());
    }

    friend bool operator==(const FieldPath& a, const FieldPath& b) { return a.data_->name == b.data_->name; }

private:
    struct Data {
        std::string name;
        Getter getter;
        Setter setter;
        bool secret;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace unaflow

// The path of data member `field` of `Form`, named after the member.
#define UNAFLOW_FIELD(Form, field) \
    (::unaflow::FieldPath<Form, decltype(Form::field)>::member(&Form::field, #field))
