// A small in-process server for the tests: one class, registered with a ProgID and a
// version-independent ProgID.
#include "TestObject.h"

#include "com/Server.h"

namespace {

class CTestObject : public core::ComObject<ITestObject> {
public:
    STDMETHODIMP GetOrigin(LONG* origin) override {
        if (!origin)
            return E_POINTER;
        *origin = 1;
        return S_OK;
    }
};

const com::ServerClass kClasses[] = {
    {CLSID_TestObject, u"Test Object", u"Suite.TestObject.1", u"Suite.TestObject",
     com::CreateObject<CTestObject>},
};

} // namespace

SUITE_COM_SERVER(kClasses)
