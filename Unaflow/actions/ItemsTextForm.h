#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "UnaflowCore/store/TextForm.h"

namespace unaflow::detail {

// What follows the type in the text of a list delivery, from "(" on:
//   long:  (itemsCount: n, items:\n\t\t\t\t\t<item>\n\t\t\t\t\t<item>)\n
//   short: (count: n, prefix(1): [<first item>])
// The long form is for reading a delivery in the console; the short one keeps large pages to a line.
template <class Item>
std::string itemsTextTail(const std::vector<Item>& items, bool shortDescription) {
    static constexpr std::string_view separator = "\n\t\t\t\t\t";
    std::string text;
    if (shortDescription) {
        text = "(count: " + textForm(items.size()) + ", prefix(1): ";
        const std::vector<Item> prefix(items.begin(), items.begin() + (items.empty() ? 0 : 1));
        text += textForm(prefix);
        text += ")";
        return text;
    }
    text = "(itemsCount: " + textForm(items.size()) + ", items:";
    text += separator;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += separator;
        text += textForm(items[i]);
    }
    text += ")\n";
    return text;
}

}  // namespace unaflow::detail
