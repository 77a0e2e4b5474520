// Sanitizer builds only: Mesa's software driver is unloaded with the last GL context while its
// caches still hold memory, which the leak checker would then report against an unknown module.
// Including this header in a test program that draws keeps the driver mapped for the program's
// life, so those blocks stay reachable and leak checking stays on for everything else.
#pragma once

#include <dlfcn.h>

namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
inline const bool kGlDriverKeptLoaded = [] {
  for (const char* path :
       {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
    if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) return true;
  }
  return false;
}();
#endif

}  // namespace testing_support
