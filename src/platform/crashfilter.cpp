#include "platform/crashfilter.h"

#include <array>
#include <csignal>
#include <string_view>

#include <execinfo.h>
#include <unistd.h>

namespace platform {
namespace {

void reportCrash(int signal)
{
    constexpr std::string_view kHeading = "Kavrel: the program has crashed at\n";

    std::array<void*, 64> frames;
    const int depth = ::backtrace(frames.data(), int(frames.size()));
    if (::write(STDERR_FILENO, kHeading.data(), kHeading.size()) > 0)
        ::backtrace_symbols_fd(frames.data(), depth, STDERR_FILENO);
    ::raise(signal);
}

} // namespace

void installCrashFilter()
{
    // The first call loads the unwinder, which a signal handler must not do.
    void* frame = nullptr;
    ::backtrace(&frame, 1);

    struct sigaction action = {};
    action.sa_handler = reportCrash;
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(signal, &action, nullptr);
}

} // namespace platform
