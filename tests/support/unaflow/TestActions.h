#pragma once

// Actions that the store, middleware and effect tests share.

namespace unaflowtest {

struct Increment {
    int by = 1;
    friend bool operator==(const Increment&, const Increment&) = default;
};

}  // namespace unaflowtest
