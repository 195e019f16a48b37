// The new files of outputs not yet complete, which SIGINT and SIGTERM remove before the program ends
// with the signal, as it would have ended without them (the shell sees 130 and 143).
#pragma once

#include <string>

namespace brevund {

// Installs the handlers, once, for the whole program; a signal that is ignored (as under nohup) stays
// ignored. Call it before any thread is started.
void removePendingFilesOnSignals();

// A new file's name, held from before its creation until it is put in place or removed: a signal that
// comes as the file is made finds it named. The handler reads the name without a lock: its slot is never
// written while it may be read.
class PendingFile {
public:
    // A path too long to hold, or more files than there are slots, is not removed on a signal.
    explicit PendingFile(const std::string& path);
    ~PendingFile() { release(); }
    PendingFile(PendingFile&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    PendingFile& operator=(PendingFile&&) = delete;
    // Forgets the file: it was put in place, or removed.
    void release();

private:
    int slot_;
};

}  // namespace brevund
