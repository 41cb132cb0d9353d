// Every test that opens a window loads Mesa's driver, and the GL library
// unloads it again when the context goes away.
#include <dlfcn.h>

namespace {

// The GL driver is unloaded before the leak check at exit runs; the driver's
// own allocations it never frees are then reported against whatever lies at
// those addresses by then, and no suppression by library name can match them.
// Keeping the driver libraries loaded to the end lets the suppressions of
// tests/lsan.supp name them.
struct KeepGLDriverLoaded {
    KeepGLDriverLoaded() {
        const char* libraries[] = {"libGLX_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
        for (const char* library : libraries) dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    }
} keepGLDriverLoaded;

}  // namespace
