// Leaks that the system libraries under SDL's video and Mesa's OpenGL keep
// for the life of the process. They are not the program's, and a report of
// them would fail every sanitizer test that opens a window.

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

// Mesa's software driver is unloaded when SDL closes the display, and keeps a
// few blocks that the leak checker then finds in a module it can no longer
// name. Kept loaded, the blocks stay reachable from the driver.
struct KeepSoftwareDriverLoaded {
    KeepSoftwareDriverLoaded() { dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE); }
} keepSoftwareDriverLoaded;

}  // namespace
#endif
