/*
 * Answers whether the process is a test run from one atomic, filled from the environment on first
 * use.
 */
#include "UnaflowCore/store/ProcessInfo.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace unaflow {

namespace {

// -1: not read yet; 0/1: the answer.
std::atomic<int>& xcTestState() {
    static std::atomic<int> state{-1};
    return state;
}

}  // namespace

bool ProcessInfo::xcTest() {
    int state = xcTestState().load(std::memory_order_acquire);
    if (state < 0) {
        const char* value = std::getenv("TESSALOOM_TEST");
        state = (value != nullptr && std::strcmp(value, "1") == 0) ? 1 : 0;
        int expected = -1;
        // If another thread stored a value meanwhile, the exchange fails and puts that value into
        // expected, so the stored answer wins.
        if (!xcTestState().compare_exchange_strong(expected, state, std::memory_order_acq_rel)) state = expected;
    }
    return state == 1;
}

void ProcessInfo::setXcTestForTesting(bool value) {
    xcTestState().store(value ? 1 : 0, std::memory_order_release);
}

}  // namespace unaflow
