#include "platform/posix/pendingfiles.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace brevund {

namespace {

// A slot is claimed by one pending file; its path is written before live is set and never again while
// it is claimed. Once a signal has come, a released slot stays claimed, so a path the handler may be
// reading is never overwritten.
struct Slot {
    std::atomic<bool> claimed{false};
    std::atomic<bool> live{false};
    char path[PATH_MAX];
};

// More than the conversions txt2pdf runs at once (1024), each with one new file at a time.
constexpr int slotCount = 1100;
Slot slots[slotCount];
std::atomic<bool> terminating{false};

static_assert(std::atomic<bool>::is_always_lock_free, "the handler needs lock-free flags");

extern "C" void removePendingFiles(int signal)
{
    terminating.store(true);
    for (Slot& slot : slots)
        if (slot.live.load())
            ::unlink(slot.path);
    // The default action, delivered as the handler returns: the program ends by the signal.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}

}  // namespace

void removePendingFilesOnSignals()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = removePendingFiles;
        ::sigemptyset(&action.sa_mask);
        // One handler at a time: a second signal waits until the first has done its work.
        ::sigaddset(&action.sa_mask, SIGINT);
        ::sigaddset(&action.sa_mask, SIGTERM);
        for (int signal : {SIGINT, SIGTERM}) {
            struct sigaction before {};
            if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
                ::sigaction(signal, &action, nullptr);
        }
    });
}

PendingFile::PendingFile(const std::string& path) : slot_(-1)
{
    if (path.size() >= PATH_MAX)
        return;
    for (int i = 0; i < slotCount; ++i) {
        bool free = false;
        if (slots[i].claimed.compare_exchange_strong(free, true)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].live.store(true);
            slot_ = i;
            return;
        }
    }
}

void PendingFile::release()
{
    if (slot_ < 0)
        return;
    Slot& slot = slots[slot_];
    slot_ = -1;
    slot.live.store(false);
    // A handler that began before this may still read the path: the slot is not handed out again.
    if (!terminating.load())
        slot.claimed.store(false);
}

}  // namespace brevund
