/*
 * Pairs elements with their positions without copying each element. indexed() puts the collection
 * into a wrapper, and the wrapper's iterators keep a pointer to that stored collection plus a
 * position, building an Element when dereferenced. Iterators and Elements refer into the wrapper,
 * so it must outlive them. The base must support std::size and operator[] counted from zero.
 */
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>

namespace basekit {

// Walks a random-access collection as (index, element) pairs: for ["a", "b"], (0, "a") then (1, "b").
// Holds the collection by value; indices are the base's positions.
template <class Base>
class IndexedCollection {
public:
    using BaseElement = std::decay_t<decltype(*std::begin(std::declval<const Base&>()))>;

    struct Element {
        std::size_t index;
        // Refers to the element in place, so the base's operator[] has to return a real reference.
        const BaseElement& element;
    };

    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = Element;
        using reference = Element;

        // Has no base yet: it can be assigned to, but must not be dereferenced.
        Iterator() = default;
        Iterator(const Base* base, std::size_t index) : base_(base), index_(index) {}

        // Returned by value because the pair is stored nowhere; it is made afresh on each
        // dereference.
        Element operator*() const { return Element{index_, (*base_)[index_]}; }
        Element operator[](difference_type offset) const { return *(*this + offset); }
        Iterator& operator++() { ++index_; return *this; }
        Iterator operator++(int) { auto copy = *this; ++index_; return copy; }
        Iterator& operator--() { --index_; return *this; }
        Iterator operator--(int) { auto copy = *this; --index_; return copy; }
        // Adds in the signed type so that a negative offset steps back: from index 5, an offset of
        // -2 gives 3. Bounds are not checked.
        Iterator& operator+=(difference_type offset) { index_ = static_cast<std::size_t>(static_cast<difference_type>(index_) + offset); return *this; }
        Iterator& operator-=(difference_type offset) { return *this += -offset; }
        friend Iterator operator+(Iterator it, difference_type offset) { return it += offset; }
        friend Iterator operator+(difference_type offset, Iterator it) { return it += offset; }
        friend Iterator operator-(Iterator it, difference_type offset) { return it -= offset; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        // Compares positions only, so both iterators must come from the same wrapper.
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

    private:
        const Base* base_ = nullptr;
        std::size_t index_ = 0;
    };

    explicit IndexedCollection(Base base) : base_(std::move(base)) {}

    const Base& base() const { return base_; }
    std::size_t startIndex() const { return 0; }
    std::size_t endIndex() const { return std::size(base_); }
    std::size_t size() const { return std::size(base_); }
    bool empty() const { return size() == 0; }
    Element operator[](std::size_t index) const { return Element{index, base_[index]}; }

    Iterator begin() const { return Iterator(&base_, 0); }
    Iterator end() const { return Iterator(&base_, size()); }

private:
    Base base_;
};

// Decaying the type makes the wrapper own its collection: an lvalue is copied in and an rvalue is
// moved in, so a temporary can be passed directly in a range-for.
template <class Base>
IndexedCollection<std::decay_t<Base>> indexed(Base&& base) {
    return IndexedCollection<std::decay_t<Base>>(std::forward<Base>(base));
}

}  // namespace basekit
