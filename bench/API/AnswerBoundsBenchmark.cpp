// The client's memory when the backend answers a page of catalog sections (25 sections of 4 items
// asked for) with tens of thousands of plugins. The backend runs in a child process forked before
// anything else starts, so the heap counted (every operator new of this process) and the peak
// resident size are the client's alone.
//
//   build/default/bench/API/API_bench
//
// Counters: heap_peak_MB (the most heap in use at once while one answer is taken in), kept (the
// section items kept), refused (1 when the answer was refused for its size), rss_peak_MB (the
// process's peak resident size so far; it only grows, so cases run from the smallest).

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "API/clients/SectionsAPIClient.h"
#include "API/errors/TransportError.h"
#include "API/transport/APIConfiguration.h"
#include "API/transport/HTTPTransport.h"
#include "API/transport/URLRequest.h"
#include "BaseKit/JSONDecoder.h"
#include "BaseKit/UnwrapContainer.h"
#include "bench/support/HeapCounter.h"
#include "tests/support/backend/HostileAnswers.h"
#include "tests/support/backend/TestBackend.h"

namespace {

int toBackend = -1;    // commands: "<sections> <plugins per section>\n"
int fromBackend = -1;  // answers: "ready\n"

// The child: a backend whose sections route answers what the parent last asked for.
[[noreturn]] void serve(int commands, int answers) {
    testsupport::TestBackend backend;
    const std::string hello = backend.apiHost() + " " + backend.certificateAuthorityFile().string() + "\n";
    if (write(answers, hello.data(), hello.size()) < 0) std::_Exit(1);
    FILE* in = fdopen(commands, "r");
    unsigned long sections = 0;
    unsigned long plugins = 0;
    while (in != nullptr && std::fscanf(in, "%lu %lu", &sections, &plugins) == 2) {
        backend.clearFaults();
        backend.injectFaultEveryTime("GET", "/api/v1/sections",
                                     testsupport::BackendFault::answer(200, testsupport::hostileSectionsBody(sections, plugins), testsupport::hostileContentType));
        if (write(answers, "ready\n", 6) < 0) break;
    }
    std::_Exit(0);
}

std::string readLine(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
}

void answerWith(unsigned long sections, unsigned long plugins) {
    const std::string command = std::to_string(sections) + " " + std::to_string(plugins) + "\n";
    if (write(toBackend, command.data(), command.size()) < 0 || readLine(fromBackend) != "ready") std::abort();
}

double megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

double peakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A page of 25 sections of 4 items, answered with `range(0)` sections of `range(1)` plugins each.
void BM_BoundedSectionsPage(benchmark::State& state) {
    answerWith(static_cast<unsigned long>(state.range(0)), static_cast<unsigned long>(state.range(1)));
    std::size_t kept = 0;
    bool refused = false;
    std::size_t peak = 0;
    for (auto _ : state) {
        benchsupport::resetHeapPeak();
        const std::size_t before = benchsupport::heapInUse();
        try {
            const auto sections = api::SectionsAPIClient::loadSections("", 1, 25, 4, {});
            kept = 0;
            for (const auto& section : sections) kept += section.items.size();
            benchmark::DoNotOptimize(sections.data());
        } catch (const api::TransportError&) {
            refused = true;
        }
        peak = benchsupport::heapPeak() - before;
    }
    state.counters["plugins"] = static_cast<double>(state.range(0) * state.range(1));
    state.counters["heap_peak_MB"] = megabytes(peak);
    state.counters["kept"] = static_cast<double>(kept);
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["rss_peak_MB"] = peakResidentMB();
}

// What taking the same answer in whole costs: read under the transport's general cap and decoded
// without bounds, as every answer was before the bounds (the figure the bounds are measured against).
void BM_UnboundedSectionsPage(benchmark::State& state) {
    answerWith(static_cast<unsigned long>(state.range(0)), static_cast<unsigned long>(state.range(1)));
    std::size_t kept = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        benchsupport::resetHeapPeak();
        const std::size_t before = benchsupport::heapInUse();
        api::URLRequest request(api::kBaseURLPath() + "/api/v1/sections?page=1&per_page=25&items_limit=4");
        const auto answer = request.send({});
        basekit::JSONDecoder decoder;
        basekit::storeUnwrapKey(decoder, "sections");
        const auto sections = decoder.decode<basekit::UnwrapContainer<std::vector<api::SectionStorable>>>(answer.data).value;
        kept = 0;
        for (const auto& section : sections) kept += section.items.size();
        benchmark::DoNotOptimize(sections.data());
        peak = benchsupport::heapPeak() - before;
    }
    state.counters["plugins"] = static_cast<double>(state.range(0) * state.range(1));
    state.counters["heap_peak_MB"] = megabytes(peak);
    state.counters["kept"] = static_cast<double>(kept);
    state.counters["rss_peak_MB"] = peakResidentMB();
}

// From the smallest to the largest, since the resident peak only grows: a fair answer (25 × 4), an
// answer just under the byte bound (25 × 800 = 20,000 plugins, about 16 MB), the hostile answer
// (25 × 2,760 = 69,000 plugins, about 56 MB), then the same taken in whole.
BENCHMARK(BM_BoundedSectionsPage)->Args({25, 4})->Args({25, 800})->Args({25, 2760})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnboundedSectionsPage)->Args({25, 2760})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    int commands[2];
    int answers[2];
    if (pipe(commands) != 0 || pipe(answers) != 0) return 1;
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        close(commands[1]);
        close(answers[0]);
        serve(commands[0], answers[1]);
    }
    close(commands[0]);
    close(answers[1]);
    toBackend = commands[1];
    fromBackend = answers[0];
    const std::string hello = readLine(fromBackend);
    const auto space = hello.find(' ');
    if (space == std::string::npos) return 1;
    api::setAPI(hello.substr(0, space));
    api::setTrustedCertificateAuthorityFile(hello.substr(space + 1));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    close(toBackend);  // the child's loop ends
    int status = 0;
    waitpid(child, &status, 0);
    return 0;
}
