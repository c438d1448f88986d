#pragma once
// Values of the game's enumerations in ascending order, and the cyclic successor of a value.
// An enumeration takes part by specialising EnumCount with the number of its values
// (the game's enumerations run from 0 without gaps).
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/grid/Direction.h"
#include "core/grid/RotationState.h"

namespace veltrane {

template <class T>
struct EnumCount;

template <>
struct EnumCount<Direction> {
    static constexpr int32_t value = 8;
};
template <>
struct EnumCount<RotationState> {
    static constexpr int32_t value = 4;
};

class EnumUtil {
public:
    template <class T>
    static std::vector<T> GetValues() {
        static_assert(std::is_enum_v<T>, "Argumnent is not an Enum");
        std::vector<T> values;
        for (int32_t i = 0; i < EnumCount<T>::value; ++i) values.push_back(static_cast<T>(i));
        return values;
    }

    /// The value after src; after the last comes the first, and so does anything not a member.
    template <class T>
    static T Next(T src) {
        static_assert(std::is_enum_v<T>, "Argumnent is not an Enum");
        const auto i = static_cast<int32_t>(src);
        if (i < 0 || i >= EnumCount<T>::value - 1) return static_cast<T>(0);
        return static_cast<T>(i + 1);
    }
};

}  // namespace veltrane
