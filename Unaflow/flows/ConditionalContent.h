#pragma once

#include <utility>
#include <variant>

namespace unaflow {

// One of two views, known to be the first (true) or the second (false) alternative even when both
// have the same type.
template <class TrueContent, class FalseContent>
class ConditionalContent {
public:
    static ConditionalContent first(TrueContent content) {
        return ConditionalContent(std::in_place_index<0>, std::move(content));
    }
    static ConditionalContent second(FalseContent content) {
        return ConditionalContent(std::in_place_index<1>, std::move(content));
    }

    bool isTrueContent() const { return storage_.index() == 0; }

    // The alternative held; asking for the other one throws std::bad_variant_access.
    TrueContent& trueContent() { return std::get<0>(storage_); }
    const TrueContent& trueContent() const { return std::get<0>(storage_); }
    FalseContent& falseContent() { return std::get<1>(storage_); }
    const FalseContent& falseContent() const { return std::get<1>(storage_); }

private:
    template <std::size_t Index, class Content>
    ConditionalContent(std::in_place_index_t<Index> index, Content&& content) : storage_(index, std::forward<Content>(content)) {}

    std::variant<TrueContent, FalseContent> storage_;
};

}  // namespace unaflow
