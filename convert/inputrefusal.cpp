/*
 * Words a refused input by asking the file system what the name stands for. For an unreachable
 * path, it opens the file only to quote the reason the failure gives.
 */
#include "convert/inputrefusal.h"

#include <exception>

namespace brevund {

std::string inputRefusal(FileSystem& files, const std::string& filename)
{
    const auto notAFile = [&](const char* what) { return "'" + filename + "' is " + what + ", not a file."; };
    switch (files.kindOf(filename)) {
    case FileKind::Empty: return "File '" + filename + "' is empty.";
    case FileKind::EmptyStandardInput: return "Standard input is empty.";
    case FileKind::Folder: return notAFile("a folder");
    case FileKind::Pipe: return notAFile("a pipe");
    case FileKind::Device: return notAFile("a device");
    case FileKind::Socket: return notAFile("a socket");
    case FileKind::Unreachable:
        // If the open unexpectedly succeeds, the break leads to the generic message.
        try {
            files.openForReading(filename);
        } catch (const std::exception& error) {
            return error.what();
        }
        break;
    // A missing name, and a regular file that the length check still refused, get the generic
    // message.
    case FileKind::Missing:
    case FileKind::Regular:
        break;
    }
    return "File '" + filename + "' does not exist.";
}

}  // namespace brevund
