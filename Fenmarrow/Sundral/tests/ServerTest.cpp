// The Sundral server: both classes created by class identifier and by ProgID once registered,
// and the Fourier transform driven through IDispatch.
#include "TestServers.h"
#include "SundralInterfaces.h"

#include "com/Com.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

class SundralServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(suitetest::RegisterServers({"libSundral.so"}));
    }
};

TEST_F(SundralServerTest, ClassesByIdentifierAndProgId) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Sundral.AudioResampler", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_AudioResampler);
    ASSERT_EQ(CLSIDFromProgID(u"Sundral.FourierTransform.2", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_FourierTransform);
    ComPtr<IAudioResampler> rs;
    ASSERT_EQ(CoCreateInstance(CLSID_AudioResampler, nullptr, CLSCTX_INPROC_SERVER, IID_IAudioResampler,
                               reinterpret_cast<void**>(&rs)),
              S_OK);
    EXPECT_EQ(rs->Initialize(48000, 44100, 2, 2, 31), S_OK);
    ComPtr<IFourierTransform> ft;
    ASSERT_EQ(CoCreateInstance(CLSID_FourierTransform, nullptr, CLSCTX_INPROC_SERVER, IID_IFourierTransform,
                               reinterpret_cast<void**>(&ft)),
              S_OK);
    ComPtr<IDispatch> disp;
    ASSERT_EQ(ft->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp)), S_OK);
    // InitFFT(8) and ForwardFFT(samples) by dispatch identifier: a constant comes out in bin 0.
    VARIANT arg;
    arg.vt = VT_I4;
    arg.lVal = 8;
    DISPPARAMS params{&arg, nullptr, 1, 0};
    ASSERT_EQ(disp->Invoke(5, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    float samples[10] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
    arg.vt = VT_BYREF | VT_R4;
    arg.byref = samples;
    ASSERT_EQ(disp->Invoke(7, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    EXPECT_NEAR(samples[0], 8 / std::sqrt(8.0), 1e-6);
    EXPECT_NEAR(samples[2], 0.0f, 1e-6);
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(u"InverseFFT");
    ASSERT_EQ(disp->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 8);
}

} // namespace
