/*
 * Each device is a function-local static built on the first call and returned by reference, so the
 * accessors also work while other statics are still being initialized. The default list is filled
 * through those accessors, which builds the devices it needs first.
 */
#include "ViewKit/PreviewDevice.h"

namespace basekit {

const PreviewDevice& PreviewDevice::iPhoneSE() {
    static const PreviewDevice device{"iPhone SE (1st generation)"};
    return device;
}
const PreviewDevice& PreviewDevice::iPhoneSE2() {
    static const PreviewDevice device{"iPhone SE (2nd generation)"};
    return device;
}
const PreviewDevice& PreviewDevice::iPhone8() {
    static const PreviewDevice device{"iPhone 8"};
    return device;
}
const PreviewDevice& PreviewDevice::iPhone8Plus() {
    static const PreviewDevice device{"iPhone 8 Plus"};
    return device;
}
const PreviewDevice& PreviewDevice::iPhone11() {
    static const PreviewDevice device{"iPhone 11"};
    return device;
}
const PreviewDevice& PreviewDevice::iPhone11Pro() {
    static const PreviewDevice device{"iPhone 11 Pro"};
    return device;
}
const PreviewDevice& PreviewDevice::iPhone11ProMax() {
    static const PreviewDevice device{"iPhone 11 Pro Max"};
    return device;
}

// The list holds copies, so editing an entry leaves the named device as it was.
std::vector<PreviewDevice>& PreviewDevice::allCases() {
    static std::vector<PreviewDevice> devices{iPhone11ProMax(), iPhone11Pro(), iPhone11(), iPhone8Plus(), iPhone8(), iPhoneSE()};
    return devices;
}

}  // namespace basekit
