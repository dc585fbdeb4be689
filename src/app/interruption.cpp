#include "app/interruption.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "model/result_file.h"

namespace kivra {
namespace {

extern "C" void onInterrupt(int signal) {
    if (!removeTemporaryFilesOnInterrupt()) return;
    const char* message = InterruptedMessage;
    ssize_t ignored = ::write(STDERR_FILENO, message, std::strlen(message));
    ignored = ::write(STDERR_FILENO, "\n", 1);
    (void)ignored;
    ::_exit(128 + signal);
}

}  // namespace

void installInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGHUP);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

}  // namespace kivra
