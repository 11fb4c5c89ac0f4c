// CObject: the root runtime class (not creatable, stores nothing).
#include "archive/Object.h"

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

void CObject::Serialize(CArchive&) {}
