#pragma once

#include <chrono>
#include <functional>

#include <QTest>

#include "Unaflow/Qt/QtMainExecutor.h"

namespace tessaloom::testing {

// Runs the main loop (and `main`'s posted blocks) until `done` holds; false after a safety limit,
// which only a broken test reaches.
inline bool pumpMainUntil(const unaflow::QtMainExecutor* main, const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        unaflow::pumpEvents(main);
        QTest::qWait(1);
    }
    return true;
}

}  // namespace tessaloom::testing
