/*
 * Keeps the backend addresses, bucket name and certificate authority file in one process-wide
 * object guarded by a shared mutex. Setters take the lock exclusively; getters share it and return
 * copies, so a result stays valid after a later set.
 */
#include "API/transport/APIConfiguration.h"

#include <cstdlib>
#include <mutex>
#include <shared_mutex>

namespace api {

namespace {

struct Configuration {
    std::shared_mutex mutex;
    std::string baseURLPath;
    std::string cdnBaseURLPath;
    std::string bucketName;
    bool authorityChosen = false;
    std::optional<std::filesystem::path> authorityFile;
};

Configuration& configuration() {
    // Built on first use, and C++ makes that initialization thread-safe.
    static Configuration shared;
    return shared;
}

}  // namespace

void setAPI(std::string_view host) {
    std::unique_lock lock(configuration().mutex);
    configuration().baseURLPath = "https://" + std::string(host);
}

void setCDN(std::string_view host) {
    std::unique_lock lock(configuration().mutex);
    configuration().cdnBaseURLPath = "https://" + std::string(host) + "/";
}

void setS3Backet(std::string_view name) {
    std::unique_lock lock(configuration().mutex);
    configuration().bucketName = std::string(name);
}

std::string kBaseURLPath() {
    std::shared_lock lock(configuration().mutex);
    return configuration().baseURLPath;
}

std::string kCDNBaseURLPath() {
    std::shared_lock lock(configuration().mutex);
    return configuration().cdnBaseURLPath;
}

std::string kS3BucketMainName() {
    std::shared_lock lock(configuration().mutex);
    return configuration().bucketName;
}

void setTrustedCertificateAuthorityFile(std::optional<std::filesystem::path> file) {
    std::unique_lock lock(configuration().mutex);
    // Marks the choice even when the file is empty, so passing nullopt also keeps the environment
    // variable from being consulted.
    configuration().authorityChosen = true;
    configuration().authorityFile = std::move(file);
}

std::optional<std::filesystem::path> trustedCertificateAuthorityFile() {
    {
        // This block ends before the exclusive lock is taken, because a shared_mutex cannot be
        // upgraded and waiting for it while holding the shared lock would deadlock.
        std::shared_lock lock(configuration().mutex);
        if (configuration().authorityChosen) {
            return configuration().authorityFile;
        }
    }
    std::unique_lock lock(configuration().mutex);
    // Checked again since another thread may have chosen between the two locks.
    if (!configuration().authorityChosen) {
        configuration().authorityChosen = true;
        if (const char* file = std::getenv("TESSALOOM_TEST_CA_FILE"); file != nullptr && *file != '\0') {
            configuration().authorityFile = std::filesystem::path(file);
        }
    }
    return configuration().authorityFile;
}

}  // namespace api
