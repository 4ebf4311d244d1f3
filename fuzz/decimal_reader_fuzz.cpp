// ParseDecimal on arbitrary bytes: the text ends at the NUL added after the
// input, in a buffer of exactly that size, so reading past it is caught.
#include "numtext/decimal_text.h"

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = std::make_unique<char[]>(size + 1);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';
    ParseDecimal(text.get());
    return 0;
}
