#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "API/transport/APIConfiguration.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/backend/TestBackend.h"

namespace testsupport {

// Points every backend client (the API, the content delivery, the storage bucket) at `backend` and
// makes them trust its certificate.
inline void pointClientsAt(const TestBackend& backend) {
    api::setAPI(backend.apiHost());
    api::setCDN(backend.cdnHost());
    api::setS3Backet(backend.bucketName());
    api::setTrustedCertificateAuthorityFile(backend.certificateAuthorityFile());
}

// Runs the test store's blocks until `done` holds, while the backend answers on its own threads. The
// limit is a safety net for a broken test, not a measurement.
template <class State>
::testing::AssertionResult settleUntil(unaflow::XCTestStore<State>& test, const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        test.runUntilIdle();
        if (done()) return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() > giveUp) return ::testing::AssertionFailure() << "never settled";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace testsupport
