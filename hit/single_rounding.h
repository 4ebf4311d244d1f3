// Knockback arithmetic in which a 32-bit integer meets a float: the integer
// enters exactly, and the exact result is rounded once to a float (nearest,
// ties to even). Converting the integer to a float first would round it twice
// once it passes 2^24.
#ifndef QUORVANE_SINGLE_ROUNDING_H
#define QUORVANE_SINGLE_ROUNDING_H

#include <cstdint>

// a * b.
float RoundedProduct(std::int32_t a, std::int32_t b);

// n * c, for a normal c whose products with 32-bit integers stay normal floats
// (the knockback constants).
float RoundedProduct(std::int32_t n, float c);

// s + n.
float RoundedSum(float s, std::int32_t n);

#endif
