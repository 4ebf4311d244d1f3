// A value's bits read as another type of the same size. The standard
// library's std::bit_cast where there is one; the compiler's builtin, which
// every compiler the project builds with has, where the library lacks it.
#ifndef QUORVANE_BIT_CAST_H
#define QUORVANE_BIT_CAST_H

#include <bit>

template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

#endif
