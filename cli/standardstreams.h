// The process's standard streams as the system gives them: what txt2pdf's "-" stands for, whether a
// person is watching, and how many processors the conversions may share.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/filesystem.h"

namespace brevund {

enum class StandardStream { Input, Output, Error };

// Standard input as a file of its own, read as it is (a pipe, a file or a socket); the stream itself
// stays open. name is what a read failure reports.
std::unique_ptr<InputFile> openStandardInput(const std::string& name);
// Standard output as a file of its own, written as it is, byte for byte; the stream itself stays open.
std::unique_ptr<OutputFile> openStandardOutput();
// The length of a file behind standard input, or else the bytes waiting in it, which waits for the
// first byte or the end (0, an empty input, as /dev/null is) without taking anything; nullopt for a
// folder.
std::optional<std::uint64_t> waitingStandardInput();

// True when the stream and the file at path are one file; files is the system's file system.
bool isSameFile(FileSystem& files, StandardStream stream, const std::string& path);
// True when the two streams are one file.
bool isSameFile(FileSystem& files, StandardStream first, StandardStream second);

// True when the stream is a terminal or console.
bool isTerminal(StandardStream stream);
// The processors this process may run on (fewer than the machine has in a container or under
// taskset), at least 1.
unsigned availableProcessors();
// Before the first write and the first thread: a reader that goes away is a failed write with its
// message, not a silent end of the program; SIGINT and SIGTERM take the new output files with them.
void prepareStandardStreams();

}  // namespace brevund
