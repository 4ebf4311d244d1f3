// Constants of the computation are written as their exact 32-bit patterns:
// several differ from the float nearest the decimal they stand for.
#ifndef QUORVANE_FLOAT_BITS_H
#define QUORVANE_FLOAT_BITS_H

#include <bit>
#include <cstdint>

constexpr float FloatWithBits(std::uint32_t pattern) {
    return std::bit_cast<float>(pattern);
}

#endif
