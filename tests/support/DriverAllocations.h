#pragma once
// The GL driver (Mesa) keeps some allocations for the life of the process. Under the leak
// checker, code that opens a window, compiles shaders or draws for the first time runs while one
// of these is alive, so those allocations are not reported as ours. Without the sanitizer it is
// nothing.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
namespace kestrel::testing {
using DriverAllocations = __lsan::ScopedDisabler;
}
#else
namespace kestrel::testing {
// A user-written constructor, so a variable of it never counts as unused.
struct DriverAllocations {
    DriverAllocations() {}
    ~DriverAllocations() {}
};
}  // namespace kestrel::testing
#endif
