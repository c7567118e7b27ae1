#pragma once
// Another program's view of a file on Windows, through the plain system calls with nothing of
// the program's file code involved: what it gets is what the system enforces.

#include <windows.h>

#include <string>

// The UTF-8 path as Windows takes it.
std::wstring Wide(const std::string& utf8);

// Opens the file with the access given, sharing everything it can, and closes it again.
// Returns the error, 0 when the open succeeded.
DWORD OtherProgramOpens(const std::string& path, DWORD access = GENERIC_READ);

// The file's bytes as another program reads them; "<unreadable>" when it may not.
std::string OtherProgramReads(const std::string& path);
