// The count of live COM objects behind DllCanUnloadNow.
#include "core/ComObject.h"

namespace core {

std::atomic<long>& ModuleObjectCount() {
    static std::atomic<long> count{0};
    return count;
}

} // namespace core
