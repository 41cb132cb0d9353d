// Mesa's software driver is unloaded when SDL closes the display, and keeps a
// few blocks that the leak checker then finds in a module it can no longer
// name, so no suppression (tests/lsan.supp) can match them. Kept loaded, the
// driver keeps them reachable, as every other system library's are.

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace {

struct KeepSoftwareDriverLoaded {
    KeepSoftwareDriverLoaded() { dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE); }
} keepSoftwareDriverLoaded;

}  // namespace
#endif
