#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "BaseKit/InMemoryUserDefaults.h"
#include "BaseKit/StorageUnavailableError.h"
#include "BaseKit/UserDefaultsStorage.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/EditTitles/FontMetricsProvider.h"
#include "Modules/SelectFile/AudioFile.h"

namespace tessaloom::testing {

// Helvetica 50 and one other family are "installed"; anything else measures as the system font.
class FakeFontMetrics final : public FontMetricsProvider {
public:
    // Ascent and descent grow in proportion to the size, and the descent is negative. Helvetica at
    // 50 gives 38.5 and -11.5; the tests' expected positions are worked out from these ratios, so
    // changing one breaks them.
    FontMetrics metrics(const std::string& family, double size) const override {
        if (family == "Helvetica") return {0.77 * size, -0.23 * size};
        if (family == "Tall") return {0.9 * size, -0.3 * size};
        return {0.8 * size, -0.1 * size};  // the system font
    }
};

// In-memory defaults that can refuse to answer or to write, as a locked or read-only store would.
class SwitchableDefaults final : public basekit::UserDefaults {
public:
    // Makes reads and writes alike throw, while refusesWrites stops only the calls that change the
    // store.
    bool unavailable = false;
    bool refusesWrites = false;
    // Public so that tests can prepare or inspect the content directly, even while a switch is on.
    basekit::InMemoryUserDefaults store;

    std::optional<basekit::Bytes> data(const std::string& key) const override {
        if (unavailable) throw basekit::StorageUnavailableError("locked");
        return store.data(key);
    }
    std::optional<std::string> string(const std::string& key) const override {
        if (unavailable) throw basekit::StorageUnavailableError("locked");
        return store.string(key);
    }
    void setData(const basekit::Bytes& data, const std::string& key) override {
        // Throws before the store is touched, so a refused write leaves the older value whole.
        if (unavailable || refusesWrites) throw basekit::StorageUnavailableError("read-only");
        store.setData(data, key);
    }
    void setString(const std::string& text, const std::string& key) override {
        if (unavailable || refusesWrites) throw basekit::StorageUnavailableError("read-only");
        store.setString(text, key);
    }
    std::optional<bool> boolean(const std::string& key) const override {
        if (unavailable) throw basekit::StorageUnavailableError("locked");
        return store.boolean(key);
    }
    void setBoolean(bool value, const std::string& key) override {
        if (unavailable || refusesWrites) throw basekit::StorageUnavailableError("read-only");
        store.setBoolean(value, key);
    }
    void removeObject(const std::string& key) override {
        if (unavailable || refusesWrites) throw basekit::StorageUnavailableError("read-only");
        store.removeObject(key);
    }
};

// Holds just the selected file; without one there is no session to save.
struct FixtureSelectFileForm {
    std::optional<AudioFile> selectedFile;
};

// The two members SavedSession::save reads, as both applications' states have them.
struct FixtureState {
    EditTitlesForm editTitlesForm;
    FixtureSelectFileForm selectFileForm;
};

}  // namespace tessaloom::testing
