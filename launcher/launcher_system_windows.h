#pragma once

#include <windows.h>

#include <string>

#include "launcher/launcher_system.h"

// What GetFileAttributesW's answer makes of a name in the user's folder, apart from the call, so
// that a test can hand it what a link or a junction gives on Windows, which Wine cannot make.
// attributes as GetFileAttributesW returned them; error is GetLastError() after it when they are
// INVALID_FILE_ATTRIBUTES.
EntryKind KindOfAttributes(DWORD attributes, DWORD error);

// Starts `program` with its working folder `folder` and leaves it running on its own; its
// command line is only its own name. False when Windows refuses, and GetLastError() says why.
// The installed program hands over to the launcher this way, and the launcher to the program.
bool StartProgramIn(const std::wstring& program, const std::wstring& folder);
