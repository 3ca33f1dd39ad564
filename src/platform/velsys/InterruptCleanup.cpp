#include "platform/velsys/InterruptCleanup.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace VelSys::InterruptCleanup {

namespace {

// Fixed storage, so that the handler only reads memory and calls unlink.
constexpr int kSlots = 32;
constexpr std::size_t kPathBytes = 4096;
enum SlotState : int { kFree, kFilling, kReady };

std::atomic<int> gState[kSlots];
char gPath[kSlots][kPathBytes];

extern "C" void removeAndEnd(int signal) {
    for (int i = 0; i < kSlots; ++i)
        if (gState[i].load() == kReady) ::unlink(gPath[i]);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installWhereUnhandled() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction handler {};
        handler.sa_handler = removeAndEnd;
        sigemptyset(&handler.sa_mask);
        ::sigaction(signal, &handler, nullptr);
    }
}

}  // namespace

int Add(const std::string& path) {
    installWhereUnhandled();
    if (path.size() >= kPathBytes) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!gState[i].compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(gPath[i], path.c_str(), path.size() + 1);
        gState[i].store(kReady);
        return i;
    }
    return -1;
}

void Remove(int slot) {
    if (slot >= 0 && slot < kSlots) gState[slot].store(kFree);
}

}  // namespace VelSys::InterruptCleanup
