// A mapper that records its calls for the playback and export tests: playing from Play to Stop
// (paused and ended playback count as playing, as the real mapper's do), a position the test
// sets, and export results the test chooses.
#pragma once

#include "ravelin/Ravelin.h"

#include "core/Automation.h"
#include "core/ComObject.h"

#include <string>
#include <vector>

class StubMapper final : public core::ComObject<IDESMapper> {
public:
    std::vector<std::string>* log = nullptr;
    bool playing = false;
    LONGLONG position = 0;
    HRESULT startResult = S_OK;
    std::vector<HRESULT> progressResults; // one per poll, then finished
    short width = 0, height = 0, fps = 0;
    long rate = 0;

    void Log(const std::string& s) {
        if (log)
            log->push_back(s);
    }
    STDMETHODIMP BuildTimeline(ITimeline*, short w, short h, short f, long r, short, short, VARIANT_BOOL preview) override {
        width = w, height = h, fps = f, rate = r;
        Log(std::string("build ") + std::to_string(w) + "x" + std::to_string(h) + "@" + std::to_string(f) + " " +
            std::to_string(r) + (preview ? " preview" : ""));
        return S_OK;
    }
    STDMETHODIMP Play(LONG_PTR, LONGLONG begin, LONGLONG end, RECT) override {
        Log("play " + std::to_string(begin / 10'000'000) + (end == 0x7FFFFFFFFFFFFFFF ? " to end" : ""));
        playing = true;
        return S_OK;
    }
    STDMETHODIMP Stop() override {
        Log("stop");
        playing = false;
        return S_OK;
    }
    STDMETHODIMP Pause() override {
        Log("pause");
        return S_OK;
    }
    STDMETHODIMP IsPlaying(VARIANT_BOOL* p) override {
        *p = playing ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    STDMETHODIMP GetPlayPosition(VARIANT_BOOL, LONGLONG* p) override {
        if (!playing)
            return E_FAIL;
        *p = position;
        return S_OK;
    }
    STDMETHODIMP MoveVideoWindow(RECT) override { return S_OK; }
    STDMETHODIMP StartExport(BSTR path, long f, long p) override {
        Log("export " + core::BstrToUtf8(path) + " " + std::to_string(f) + " " + std::to_string(p));
        return startResult;
    }
    STDMETHODIMP GetExportProgress(float* progress, VARIANT_BOOL* finished) override {
        *progress = 0.5f;
        *finished = VARIANT_FALSE;
        if (progressResults.empty()) {
            *finished = VARIANT_TRUE;
            return S_OK;
        }
        HRESULT hr = progressResults.front();
        progressResults.erase(progressResults.begin());
        if (FAILED(hr))
            *finished = VARIANT_TRUE;
        return hr;
    }
    STDMETHODIMP CancelExport() override {
        Log("cancel");
        return S_OK;
    }
    STDMETHODIMP GetFormatCount(long* n) override {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetFormatInfo(long, BSTR*, BSTR*, long*) override { return E_FAIL; }
    STDMETHODIMP GetProfileName(long, long, BSTR*) override { return E_FAIL; }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
};
