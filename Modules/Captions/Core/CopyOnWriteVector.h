#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "UnaflowCore/store/CopyOnWrite.h"

namespace captions {

// A std::vector whose copies share one immutable buffer until one of them is written: the first
// write through a copy that shares the buffer copies it once. A transcript holds thousands of cues
// and lives in state that is copied on every store action, so copying it must cost O(1).
//
// It reads and writes like the vector it stands in for. The const members only read and never copy.
// Every non-const member may write and so unshares first, the non-const operator[], begin(), end(),
// front() and back() included: read through a const reference (std::as_const) to keep sharing.
// A reference or iterator obtained for writing belongs to this value's own buffer only until the
// value is copied or assigned; keeping one across a copy would let a write show in both copies.
template <class T>
class CopyOnWriteVector {
    using Storage = unaflow::CopyOnWrite<std::vector<T>>;

public:
    using value_type = T;
    using size_type = typename std::vector<T>::size_type;
    using difference_type = typename std::vector<T>::difference_type;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    CopyOnWriteVector() = default;
    CopyOnWriteVector(std::vector<T> elements) : storage_(std::move(elements)) {}  // NOLINT(google-explicit-constructor)
    CopyOnWriteVector(std::initializer_list<T> elements) : storage_(std::vector<T>(elements)) {}

    CopyOnWriteVector(const CopyOnWriteVector&) = default;
    CopyOnWriteVector& operator=(const CopyOnWriteVector&) = default;
    // A moved-from value is empty (as a moved-from vector is in practice) and still usable; it does
    // not keep a share of the buffer, which would make the next write of the target copy it.
    CopyOnWriteVector(CopyOnWriteVector&& other) : storage_(std::exchange(other.storage_, Storage())) {}
    CopyOnWriteVector& operator=(CopyOnWriteVector&& other) {
        storage_ = std::exchange(other.storage_, Storage());
        return *this;
    }
    ~CopyOnWriteVector() = default;

    // --- reading (never copies) ---

    const std::vector<T>& get() const { return *storage_; }
    operator const std::vector<T>&() const { return *storage_; }  // NOLINT(google-explicit-constructor)

    bool empty() const { return storage_->empty(); }
    size_type size() const { return storage_->size(); }
    size_type capacity() const { return storage_->capacity(); }

    const_reference operator[](size_type index) const { return (*storage_)[index]; }
    const_reference at(size_type index) const { return storage_->at(index); }
    const_reference front() const { return storage_->front(); }
    const_reference back() const { return storage_->back(); }
    const_pointer data() const { return storage_->data(); }

    const_iterator begin() const { return storage_->begin(); }
    const_iterator end() const { return storage_->end(); }
    const_iterator cbegin() const { return storage_->cbegin(); }
    const_iterator cend() const { return storage_->cend(); }

    // True while both values still share one buffer (no write has separated them).
    bool sharesBufferWith(const CopyOnWriteVector& other) const { return storage_.sharesBufferWith(other.storage_); }

    // --- writing (unshares first) ---

    // The vector itself, for writes the members below do not offer (sorting, algorithms).
    std::vector<T>& mutate() { return storage_.mutate(); }

    reference operator[](size_type index) { return mutate()[index]; }
    reference at(size_type index) { return mutate().at(index); }
    reference front() { return mutate().front(); }
    reference back() { return mutate().back(); }
    pointer data() { return mutate().data(); }

    iterator begin() { return mutate().begin(); }
    iterator end() { return mutate().end(); }

    void reserve(size_type capacity) { mutate().reserve(capacity); }
    void resize(size_type size) { mutate().resize(size); }
    // Drops this value's share instead of copying elements only to destroy them.
    void clear() { storage_ = Storage(); }

    void push_back(const T& value) { mutate().push_back(value); }
    void push_back(T&& value) { mutate().push_back(std::move(value)); }
    template <class... Arguments>
    reference emplace_back(Arguments&&... arguments) {
        return mutate().emplace_back(std::forward<Arguments>(arguments)...);
    }
    void pop_back() { mutate().pop_back(); }

    // `position` may come from before the buffer was unshared (a const iterator of a shared value),
    // so it is carried over as an offset.
    iterator insert(const_iterator position, const T& value) {
        const difference_type offset = position - cbegin();
        std::vector<T>& elements = mutate();
        return elements.insert(elements.cbegin() + offset, value);
    }
    iterator insert(const_iterator position, T&& value) {
        const difference_type offset = position - cbegin();
        std::vector<T>& elements = mutate();
        return elements.insert(elements.cbegin() + offset, std::move(value));
    }
    iterator erase(const_iterator position) {
        const difference_type offset = position - cbegin();
        std::vector<T>& elements = mutate();
        return elements.erase(elements.cbegin() + offset);
    }
    iterator erase(const_iterator first, const_iterator last) {
        const difference_type begin = first - cbegin();
        const difference_type end = last - cbegin();
        std::vector<T>& elements = mutate();
        return elements.erase(elements.cbegin() + begin, elements.cbegin() + end);
    }

    // Element by element, except that two values sharing one buffer are equal without looking: an
    // unchanged transcript compares in O(1), and a cue holding a NaN still equals its own copy.
    friend bool operator==(const CopyOnWriteVector& a, const CopyOnWriteVector& b) { return a.storage_ == b.storage_; }
    friend bool operator==(const CopyOnWriteVector& a, const std::vector<T>& b) { return *a.storage_ == b; }

private:
    Storage storage_;
};

}  // namespace captions
