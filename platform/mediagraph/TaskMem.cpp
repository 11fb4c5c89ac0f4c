// Fallback task-memory allocator for builds where the core layer's is not linked in yet. The
// core layer's definitions (same malloc/free contract) take precedence where present.
#include "core/Stream.h"

#include <cstdlib>

__attribute__((weak)) void* CoTaskMemAlloc(SIZE_T size) { return std::malloc(size ? size : 1); }
__attribute__((weak)) void CoTaskMemFree(void* p) { std::free(p); }
