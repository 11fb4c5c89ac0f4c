// Burn progress: polling, result and cancel.
#include "BurnProgressModel.h"

namespace {

int Percent(float fraction) {
    if (!(fraction > 0))
        return 0;
    return fraction >= 1 ? 100 : int(fraction * 100);
}

} // namespace

std::string CancellingText() { return "Cancelando..."; }

BurnProgressModel::Tick BurnProgressModel::OnTimer() {
    Tick tick;
    if (m_bEnded) {
        tick.ended = true;
        return tick;
    }
    float total = 0;
    float current = 0;
    BSTR status = nullptr;
    VARIANT_BOOL done = VARIANT_FALSE;
    const HRESULT hr = m_slots.getProgress(&total, &current, &status, &done);
    tick.status = core::BstrToUtf8(status);
    SysFreeString(status);
    if (FAILED(hr)) {
        // An engine that no longer answers ends the dialog with its failure.
        tick.ended = m_bEnded = true;
        tick.showError = !m_bCancelling;
        tick.message = "El grabador no responde.";
        return tick;
    }
    tick.total = Percent(total);
    tick.current = Percent(current);
    if (m_bCancelling)
        tick.status = CancellingText();
    if (done) {
        tick.ended = m_bEnded = true;
        VARIANT_BOOL failed = VARIANT_TRUE;
        BSTR message = nullptr;
        if (FAILED(m_slots.getResult(&failed, &message)))
            failed = VARIANT_TRUE;
        tick.message = core::BstrToUtf8(message);
        SysFreeString(message);
        m_bSuccess = !failed && !m_bCancelling;
        tick.showError = failed && !m_bCancelling;
    }
    return tick;
}

void BurnProgressModel::RequestCancel() {
    if (m_bCancelling || m_bEnded)
        return;
    m_bCancelling = true;
    m_slots.cancel();
}
