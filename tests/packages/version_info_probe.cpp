// Prints the version resource of the program named on the command line as
// Explorer's Properties read it: the fixed version numbers, then each string
// of the US English block, one "Name: value" line each.
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

// Strings are looked up and printed in this order. A name may have at most 38 characters, since
// main's 64-byte path also holds a 25-character prefix and the terminator.
constexpr const char* kStringNames[] = {"FileDescription", "FileVersion",      "InternalName",
                                        "LegalCopyright",  "OriginalFilename", "ProductName",
                                        "ProductVersion"};

// Each DWORD packs two 16-bit parts, upper half first: high 0x00010002 with low 0x00030004 prints
// 1.2.3.4.
void PrintNumbers(const char* name, DWORD high, DWORD low) {
    std::printf("%s: %u.%u.%u.%u\n", name, unsigned{HIWORD(high)}, unsigned{LOWORD(high)},
                unsigned{HIWORD(low)}, unsigned{LOWORD(low)});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: version_info_probe PROGRAM.exe\n");
        return 2;
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(argv[1], &ignored);
    std::vector<char> info(size);
    // A size of 0 means the lookup failed, and testing it first keeps the empty buffer from being
    // read into.
    if (size == 0 || !GetFileVersionInfoA(argv[1], 0, size, info.data())) {
        std::fprintf(stderr, "%s: no version resource\n", argv[1]);
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block's pointer leads into info, so it needs no freeing but info must outlive it.
    if (!VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length)) {
        std::fprintf(stderr, "%s: no fixed version numbers\n", argv[1]);
        return 1;
    }
    PrintNumbers("File version", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    PrintNumbers("Product version", fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    for (const char* name : kStringNames) {
        char path[64];
        // Only this one language and code page block is asked for; strings stored under another
        // come out as (none).
        std::snprintf(path, sizeof path, "\\StringFileInfo\\040904B0\\%s", name);
        char* value = nullptr;
        const bool found =
            VerQueryValueA(info.data(), path, reinterpret_cast<void**>(&value), &length) != 0;
        // A missing string leaves the exit status at 0.
        std::printf("%s: %s\n", name, found ? value : "(none)");
    }
    return 0;
}
