// Tests of eight bytes at once, in a 64-bit word loaded from memory on a
// little-endian machine (every target is): each flags the bytes it finds by
// their high bit. A flag may also be set in a byte above one truly flagged
// (a borrow carries up), so only the lowest flag is to be trusted: the first
// such byte in memory order.
#ifndef QUORVANE_BYTE_WORDS_H
#define QUORVANE_BYTE_WORDS_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little);

inline constexpr std::size_t kWordBytes = sizeof(std::uint64_t);
inline constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080u;

inline std::uint64_t LoadWord(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Bytes below `limit`, which is at most 0x80.
inline std::uint64_t BytesBelow(std::uint64_t word, unsigned char limit) {
    return (word - limit * kEveryByte) & ~word & kHighBits;
}

inline std::uint64_t BytesEqual(std::uint64_t word, char byte) {
    return BytesBelow(word ^ (static_cast<unsigned char>(byte) * kEveryByte), 1);
}

inline std::uint64_t BytesFromHalf(std::uint64_t word) {
    return word & kHighBits;
}

// The index of the first flagged byte; `flags` is not 0.
inline std::size_t FirstFlaggedByte(std::uint64_t flags) {
    return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
}

// A word's first `count` bytes (any count; from kWordBytes on, all of them)
// as a mask.
inline std::uint64_t FirstBytes(std::size_t count) {
    return count >= kWordBytes ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
}

#endif
