// Leak reports must be able to name the frames of Mesa's driver, which the GL
// library unloads when a context goes away. Holding the driver open for the
// whole test program keeps its addresses valid, so the known driver leaks
// match their suppressions instead of failing the run with unnamed frames.
#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool kDriverHeld = [] {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"}) {
        if (dlopen(path, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE) != nullptr) return true;
    }
    return false;
}();

}  // namespace
