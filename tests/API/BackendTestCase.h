#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stop_token>
#include <string>

#include "API/transport/APIConfiguration.h"
#include "tests/support/backend/TestBackend.h"

// Tests that talk to the loopback backend: one backend per test suite, the client configured for it
// (host, delivery host, bucket, and its certificate authority as the only trusted one).
class BackendTestCase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        backend_ = std::make_unique<testsupport::TestBackend>();
        api::setAPI(backend_->apiHost());
        api::setCDN(backend_->cdnHost());
        api::setS3Backet(backend_->bucketName());
        api::setTrustedCertificateAuthorityFile(backend_->certificateAuthorityFile());
    }

    static void TearDownTestSuite() { backend_.reset(); }

    void SetUp() override {
        // Each suite starts its own backend; the configuration is process-wide.
        api::setAPI(backend_->apiHost());
        api::setTrustedCertificateAuthorityFile(backend_->certificateAuthorityFile());
        backend_->clearRequests();
    }

    static testsupport::TestBackend& backend() { return *backend_; }
    // How many requests with `method` reached a path starting with `prefix`.
    static std::size_t requestCount(const std::string& method, const std::string& prefix) {
        std::size_t found = 0;
        for (const auto& recorded : backend_->requests()) {
            if (recorded.method == method && recorded.path.starts_with(prefix)) ++found;
        }
        return found;
    }

    // The fixture users (tests/support/backend/fixtures/users.json).
    static constexpr std::int64_t ann = 1;
    static constexpr std::int64_t bo = 2;

    static std::stop_token noStop() { return {}; }

private:
    static inline std::unique_ptr<testsupport::TestBackend> backend_;
};
