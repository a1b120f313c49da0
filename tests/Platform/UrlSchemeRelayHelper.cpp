// A first instance under a low descriptor limit, for the relay tests: `helper <folder> <limit>` sets
// the limit on itself, becomes the relay's first instance, prints "listening", then prints the first
// URL a later launch hands over and exits 0 (1 when none came within 30 s, 2 on bad use, 3 when it
// could not become the first instance). It prints through the standard output it was given, so it
// needs no new descriptor to report.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QCoreApplication>
#include <QTimer>

#include "Platform/UrlSchemeRelay.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 2;
    limit.rlim_cur = std::strtoul(argv[2], nullptr, 10);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 2;

    QCoreApplication application(argc, argv);
    platform::UrlSchemeRelay relay{std::string(argv[1])};
    if (relay.start({}) != platform::UrlSchemeRelay::Role::primary) return 3;
    relay.setHandler([&application](const std::string& url) {
        std::printf("%s\n", url.c_str());
        std::fflush(stdout);
        application.exit(0);
    });
    QTimer::singleShot(30000, &application, [&application] { application.exit(1); });
    std::printf("listening\n");
    std::fflush(stdout);
    return application.exec();
}
