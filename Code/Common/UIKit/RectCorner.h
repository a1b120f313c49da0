#pragma once

#include <cstdint>

namespace tessaloom {

// A set of the corners of a rectangle, as bits: topLeft 1, topRight 2, bottomRight 4, bottomLeft 8.
// "Top" is the edge of minimum y (y points down). Sets join with |, intersect with &, and - removes
// members.
struct RectCorner {
    std::int64_t rawValue = 0;

    static constexpr RectCorner topLeft() { return {1}; }
    static constexpr RectCorner topRight() { return {2}; }
    static constexpr RectCorner bottomRight() { return {4}; }
    static constexpr RectCorner bottomLeft() { return {8}; }
    static constexpr RectCorner allCorners() { return {15}; }

    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr bool contains(RectCorner member) const { return (rawValue & member.rawValue) == member.rawValue; }
    constexpr bool isSubset(RectCorner of) const { return (rawValue & ~of.rawValue) == 0; }

    friend constexpr RectCorner operator|(RectCorner a, RectCorner b) { return {a.rawValue | b.rawValue}; }
    friend constexpr RectCorner operator&(RectCorner a, RectCorner b) { return {a.rawValue & b.rawValue}; }
    friend constexpr RectCorner operator-(RectCorner a, RectCorner b) { return {a.rawValue & ~b.rawValue}; }
    friend constexpr bool operator==(RectCorner, RectCorner) = default;
};

}  // namespace tessaloom
