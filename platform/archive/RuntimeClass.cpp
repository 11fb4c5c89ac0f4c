// CRuntimeClass: derivation test, creation and the table of registered classes.
#include "archive/RuntimeClass.h"

#include "archive/Object.h"

#include <mutex>
#include <vector>

namespace {
std::mutex& TableLock() {
    static std::mutex m;
    return m;
}
std::vector<const CRuntimeClass*>& Table() {
    static std::vector<const CRuntimeClass*> t;
    return t;
}
} // namespace

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

void CRuntimeClass::Register(const CRuntimeClass* cls) {
    std::lock_guard lock(TableLock());
    for (const CRuntimeClass* c : Table())
        if (c == cls)
            return;
    Table().push_back(cls);
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name) {
    std::lock_guard lock(TableLock());
    for (const CRuntimeClass* c : Table())
        if (name == c->m_lpszClassName)
            return c;
    return nullptr;
}
