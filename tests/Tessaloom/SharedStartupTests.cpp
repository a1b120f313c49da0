/*
 * Runs chooseBackend over a table of configured addresses and environments and compares the
 * addresses it returns with those the row expects. The environment is a plain map reached through
 * a lookup callback, so the process's own variables are neither read nor changed. A mismatch is
 * reported under its row's name and the remaining rows still run.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "Tessaloom/SharedStartup.h"

namespace tessaloom {
namespace {

// The local demo catalog the run command starts stands in only for a backend the build does not name.
TEST(SharedStartup, TheDemoCatalogStandsInOnlyForAnUnconfiguredBackend) {
    const std::map<std::string, std::string> demo{{"TESSALOOM_DEMO_API", "127.0.0.1:9443"},
                                                  {"TESSALOOM_DEMO_CDN", "127.0.0.1:9443/cdn"},
                                                  {"TESSALOOM_DEMO_BUCKET", "tessaloom-test-media"}};
    const BackendAddresses demoAddresses{"127.0.0.1:9443", "127.0.0.1:9443/cdn", "tessaloom-test-media"};
    const BackendAddresses unconfigured{"api.tessaloom.invalid", "cdn.tessaloom.invalid", "tessaloom-media"};
    const BackendAddresses real{"api.example.com", "cdn.example.com", "media"};
    auto partial = demo;
    partial["TESSALOOM_DEMO_CDN"] = "";
    const std::map<std::string, std::string> none;
    // Matching goes by the host's ending, not by the word: api.tessaloom.invalid:8443 still counts
    // as unconfigured despite its port, while invalid.example.com is kept as configured.
    const struct {
        const char* name;
        BackendAddresses configured;
        const std::map<std::string, std::string>* environment;
        BackendAddresses expected;
    } cases[] = {
        {"unconfigured build, demo announced", unconfigured, &demo, demoAddresses},
        {"unconfigured build with a port, demo announced", {"api.tessaloom.invalid:8443", "c", "b"}, &demo, demoAddresses},
        {"a real backend wins", real, &demo, real},
        {"no demo", unconfigured, &none, unconfigured},
        {"an incomplete announcement is ignored", unconfigured, &partial, unconfigured},
        {"a host merely containing the word", {"invalid.example.com", "c", "b"}, &demo, {"invalid.example.com", "c", "b"}},
    };
    for (const auto& c : cases) {
        // Answers as getenv does: null for a name the map lacks, otherwise a pointer into the
        // map's own string, which stays valid because the maps outlive the loop.
        const auto read = [&c](const char* name) -> const char* {
            const auto found = c.environment->find(name);
            return found == c.environment->end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(chooseBackend(c.configured, read), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace tessaloom
