// What the fuzz targets check of a number text, shared by several of them.
#ifndef QUORVANE_FUZZ_CHECKS_H
#define QUORVANE_FUZZ_CHECKS_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Stops the run with a message; libFuzzer keeps the input that did it.
[[noreturn]] inline void Fail(const char* what, const char* text) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, text);
    std::abort();
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// -? digit+ . dddddd, or "inf", "-inf", "nan".
inline bool IsFixed6Text(const char* text) {
    if (std::strcmp(text, "inf") == 0 || std::strcmp(text, "-inf") == 0 ||
        std::strcmp(text, "nan") == 0) {
        return true;
    }
    const char* at = text + (*text == '-' ? 1 : 0);
    const char* digits = at;
    while (IsDigit(*at)) {
        ++at;
    }
    if (at == digits || *at++ != '.') {
        return false;
    }
    for (int i = 0; i < 6; ++i) {
        if (!IsDigit(*at++)) {
            return false;
        }
    }
    return *at == '\0';
}

// One or more digits, nothing else, at most 4294967295.
inline bool IsUnsignedText(const char* text) {
    const std::size_t length = std::strlen(text);
    if (length == 0 || length > 10) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (!IsDigit(text[i])) {
            return false;
        }
    }
    return (length < 10 || std::strcmp(text, "4294967295") <= 0) && (length == 1 || text[0] != '0');
}

#endif
