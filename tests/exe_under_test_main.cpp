/*
 * Supplies the test program's main, which fills ExeUnderTest before the tests run.
 */
#include "exe_under_test.h"

#include <gtest/gtest.h>

std::wstring ExeUnderTest;

namespace {

std::wstring WindowsPath(const char* path) {
    std::wstring windows = path[0] == '/' ? L"Z:" : L"";
    for (const char* c = path; *c != '\0'; ++c) {
        windows += *c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    return windows;
}

} // namespace

int main(int argc, char** argv) {
    // InitGoogleTest takes its own flags out of argv, so afterwards argv[1] is the path.
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) {
        ExeUnderTest = WindowsPath(argv[1]);
    }
    return RUN_ALL_TESTS();
}
