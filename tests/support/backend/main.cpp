// tessaloom-test-backend: the loopback backend as a program, to try the applications by hand.
//
//   tessaloom-test-backend [--port N] [--host ADDRESS] [--fixtures DIR] [--ca-file PATH] [--quiet]
//                          [--fail METHOD PATH STATUS]... [--hostile-sections N]
//
// --fail makes every request with that method and path (no query) answer STATUS, to watch a client
// meet a failing backend; --hostile-sections answers every page of catalog sections with 25
// sections of N plugins each, whatever was asked for.
//
// It prints the values to configure the application with and runs until interrupted.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <pthread.h>

#include "tests/support/backend/HostileAnswers.h"
#include "tests/support/backend/TestBackend.h"

namespace {

int usage(const char* program) {
    std::cerr << "usage: " << program
              << " [--port N] [--host ADDRESS] [--fixtures DIR] [--ca-file PATH] [--quiet]"
                 " [--fail METHOD PATH STATUS]... [--hostile-sections N]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    testsupport::TestBackend::Options options;
    options.port = 8443;
    options.logRequests = true;
    std::optional<std::filesystem::path> authorityCopy;
    struct Failing {
        std::string method;
        std::string path;
        int status;
    };
    std::vector<Failing> failing;
    std::size_t hostilePlugins = 0;

    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--port" && hasValue) {
            const std::string value = argv[++i];
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (end == value.c_str() || *end != '\0' || port < 0 || port > 65535) {
                std::cerr << "--port needs a number from 0 to 65535\n";
                return 2;
            }
            options.port = static_cast<int>(port);
        } else if (argument == "--host" && hasValue) {
            options.host = argv[++i];
        } else if (argument == "--fixtures" && hasValue) {
            options.fixtures = argv[++i];
        } else if (argument == "--ca-file" && hasValue) {
            authorityCopy = std::filesystem::path(argv[++i]);
        } else if (argument == "--fail" && i + 3 < argc) {
            const std::string method = argv[++i];
            const std::string path = argv[++i];
            const int status = std::atoi(argv[++i]);
            if (status < 100 || status > 599) {
                std::cerr << "--fail needs an HTTP status from 100 to 599\n";
                return 2;
            }
            failing.push_back({method, path, status});
        } else if (argument == "--hostile-sections" && hasValue) {
            hostilePlugins = static_cast<std::size_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (argument == "--quiet") {
            options.logRequests = false;
        } else {
            return usage(argv[0]);
        }
    }

    // Block the stop signals before the server starts its threads, then wait for one here.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        testsupport::TestBackend backend(options);
        for (const auto& [method, path, status] : failing) {
            backend.injectFaultEveryTime(method, path, testsupport::BackendFault::answer(status, R"({"error":"failing on purpose"})"));
        }
        if (hostilePlugins > 0) {
            backend.injectFaultEveryTime("GET", "/api/v1/sections",
                                         testsupport::BackendFault::answer(200, testsupport::hostileSectionsBody(25, hostilePlugins), testsupport::hostileContentType));
        }
        std::filesystem::path authority = backend.certificateAuthorityFile();
        if (authorityCopy) {
            std::filesystem::copy_file(authority, *authorityCopy, std::filesystem::copy_options::overwrite_existing);
            authority = std::filesystem::absolute(*authorityCopy);
        }
        std::cout << "Tessaloom test backend on " << backend.origin() << "\n"
                  << "  backend host (BASE_API_KEY):       " << backend.apiHost() << "\n"
                  << "  delivery host (BASE_CDN_KEY):      " << backend.cdnHost() << "\n"
                  << "  bucket (BASE_S3_BUCKET_NAME):      " << backend.bucketName() << "\n"
                  << "  model hub base:                    " << backend.modelHubBase() << "\n"
                  << "  certificate authority to trust:    " << authority.string() << "\n"
                  << "  fixture accounts: ann@example.com / \"correct horse\", bo@example.com / \"battery staple\"\n"
                  << "Stop with Ctrl+C." << std::endl;
        int received = 0;
        sigwait(&signals, &received);
        std::cout << "Stopping." << std::endl;
    } catch (const std::exception& error) {
        std::cerr << "tessaloom-test-backend: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
