#pragma once

#include <chrono>
#include <functional>

#include <QTest>

#include "Unaflow/Qt/QtMainExecutor.h"
#include "tests/support/Settle.h"

namespace tessaloom::testing {

// Runs the main loop (and `main`'s posted blocks) until `done` holds; fails after a safety limit,
// which only a broken test reaches.
inline ::testing::AssertionResult pumpMainUntil(const unaflow::QtMainExecutor* main, const std::function<bool()>& done) {
    return testsupport::runEventsUntil(done, main);
}

}  // namespace tessaloom::testing
