// The built quorvane.exe that a test program examines: the program's first
// argument after GoogleTest's own, a Unix path being taken as one on wine's
// drive Z:.
#ifndef QUORVANE_EXE_UNDER_TEST_H
#define QUORVANE_EXE_UNDER_TEST_H

#include <string>

extern std::wstring ExeUnderTest;

#endif
