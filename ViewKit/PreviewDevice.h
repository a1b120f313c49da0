#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace basekit {

// Named screen sizes for looking at a component at several device sizes during development (a
// gallery window, PNG renders); nothing at run time uses them.
struct PreviewDevice {
    std::string rawValue;

    const std::string& id() const { return rawValue; }

    static const PreviewDevice& iPhoneSE();
    static const PreviewDevice& iPhoneSE2();
    static const PreviewDevice& iPhone8();
    static const PreviewDevice& iPhone8Plus();
    static const PreviewDevice& iPhone11();
    static const PreviewDevice& iPhone11Pro();
    static const PreviewDevice& iPhone11ProMax();

    // Settable; starts with six devices, largest first, the second-generation SE left out.
    static std::vector<PreviewDevice>& allCases();

    // One entry per device, in order: the device and what `contentBuilder` made for it (called once
    // per device, with the device).
    template <class Builder>
    static auto previewOnDevices(const std::vector<PreviewDevice>& devices, Builder contentBuilder) {
        using View = decltype(contentBuilder(devices.front()));
        std::vector<std::pair<PreviewDevice, View>> group;
        for (const auto& device : devices) group.emplace_back(device, contentBuilder(device));
        return group;
    }

    friend bool operator==(const PreviewDevice&, const PreviewDevice&) = default;
};

}  // namespace basekit
