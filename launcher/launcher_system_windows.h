#pragma once
// What GetFileAttributesW's answer makes of a name in the user's folder, apart from the call, so
// that a test can hand it what a link or a junction gives on Windows, which Wine cannot make.

#include <windows.h>

#include "launcher/launcher_system.h"

// attributes as GetFileAttributesW returned them; error is GetLastError() after it when they are
// INVALID_FILE_ATTRIBUTES.
EntryKind KindOfAttributes(DWORD attributes, DWORD error);
