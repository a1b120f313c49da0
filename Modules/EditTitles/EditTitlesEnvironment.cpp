#include "Modules/EditTitles/EditTitlesEnvironment.h"

#include <mutex>
#include <utility>

#include "BaseKit/InMemoryUserDefaults.h"

namespace tessaloom {
namespace {

class UnmeasuredFonts final : public FontMetricsProvider {
public:
    FontMetrics metrics(const std::string&, double) const override { return {}; }
};

std::mutex& environmentMutex() {
    static std::mutex mutex;
    return mutex;
}

EditTitlesEnvironment& storedEnvironment() {
    static EditTitlesEnvironment environment{std::make_shared<basekit::InMemoryUserDefaults>(),
                                             std::make_shared<UnmeasuredFonts>()};
    return environment;
}

}  // namespace

EditTitlesEnvironment EditTitlesEnvironment::shared() {
    const std::lock_guard lock(environmentMutex());
    // The copy is made while the lock is held, so a reader cannot see a half-finished replacement.
    return storedEnvironment();
}

void EditTitlesEnvironment::setShared(EditTitlesEnvironment environment) {
    const std::lock_guard lock(environmentMutex());
    auto& stored = storedEnvironment();
    // A null member keeps the service already stored, so a caller can replace the font metrics
    // alone and both pointers stay set.
    if (environment.standardDefaults) stored.standardDefaults = std::move(environment.standardDefaults);
    if (environment.fontMetrics) stored.fontMetrics = std::move(environment.fontMetrics);
}

}  // namespace tessaloom
