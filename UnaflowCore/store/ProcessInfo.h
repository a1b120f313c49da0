#pragma once

namespace unaflow {

// Facts about the running process that the framework branches on.
class ProcessInfo {
public:
    // True when the process runs under the test runner: the test harness sets TESSALOOM_TEST=1 in the
    // environment of every test program. Middleware registration reads it to pick the test
    // environment. Read once and cached; setXcTestForTesting overrides it.
    static bool xcTest();

    // Lets a test exercise both branches of code that reads xcTest().
    static void setXcTestForTesting(bool value);
};

}  // namespace unaflow
