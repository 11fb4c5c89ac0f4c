// Target device base.
#include "engine/TargetDevice.h"

#include "engine/StringTable.h"

std::string CTargetDevice::GetVolumeName() {
    return LoadStringText(103);
}
