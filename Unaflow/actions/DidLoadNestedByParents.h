/*
 * Carries the item lists of several parents in one action value and renders them as text. The text
 * opens with the item type, the parent identifier's type and the number of parents, then either
 * shows a single entry or lists them all, with entryText() formatting each one.
 */
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/TextForm.h"
#include "UnaflowCore/store/TypeName.h"

namespace unaflow::Actions {

// Lists of entities for several parent entities at once, keyed by the parent's identifier. Nothing in
// the applications sends or reads it. Its text lists the entries in the dictionary's own order, each
// as "(key: <parent>, value: [<items>])".
template <unaflow::Hashable ParentId, std::equality_comparable Item>
struct DidLoadNestedByParents {
    using Dictionary = std::unordered_map<ParentId, std::vector<Item>>;

    DidLoadNestedByParents(Dictionary entries, bool shortText) : dictionary(std::move(entries)), shortDescription(shortText) {}
    DidLoadNestedByParents(Dictionary entries, unaflow::AnyHashable identifier, bool shortText)
        : dictionary(std::move(entries)), id(std::move(identifier)), shortDescription(shortText) {}

    Dictionary dictionary;
    std::optional<unaflow::AnyHashable> id;
    bool shortDescription;

    std::string description() const {
        static constexpr std::string_view separator = "\n\t\t\t\t\t";
        std::string text = "DidLoadNestedByParents<" + unaflow::typeName<Item>() + "> Parent " +
                           unaflow::qualifiedTypeName<ParentId>() + "(parentCount: " + unaflow::textForm(dictionary.size());
        if (shortDescription) {
            text += ", prefix(1): [";
            // The check keeps begin() of an empty map from being dereferenced; with no parents the
            // text ends "(parentCount: 0, prefix(1): [])".
            if (!dictionary.empty()) text += entryText(*dictionary.begin());
            return text + "])";
        }
        text += ", items:";
        text += separator;
        bool first = true;
        for (const auto& entry : dictionary) {
            if (!first) text += separator;
            first = false;
            text += entryText(entry);
        }
        return text + ")\n";
    }

    // Map comparison ignores iteration order, so two equal actions may still print their entries
    // differently. The order of items inside a list does count, and so do `id` and
    // `shortDescription`: the same data with a different text flag is not equal.
    friend bool operator==(const DidLoadNestedByParents&, const DidLoadNestedByParents&) = default;

private:
    static std::string entryText(const typename Dictionary::value_type& entry) {
        return "(key: " + unaflow::textForm(entry.first) + ", value: " + unaflow::textForm(entry.second) + ")";
    }
};

}  // namespace unaflow::Actions
