// The file system of the system the program was built for.
#pragma once

#ifdef _WIN32
#include "platform/win32/win32filesystem.h"
namespace brevund {
using NativeFileSystem = Win32FileSystem;
}
#else
#include "platform/posix/posixfilesystem.h"
namespace brevund {
using NativeFileSystem = PosixFileSystem;
}
#endif
