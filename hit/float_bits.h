// Constants of the computation are written as their exact 32-bit patterns:
// several differ from the float nearest the decimal they stand for.
#ifndef QUORVANE_FLOAT_BITS_H
#define QUORVANE_FLOAT_BITS_H

#include "numtext/bit_cast.h"

#include <cstdint>

constexpr float FloatWithBits(std::uint32_t pattern) {
    return BitCast<float>(pattern);
}

#endif
