// CAudioStripPage: the property page of a track shown in the mixer rack (dialog 203): the track
// title, a gain knob that writes the track's gain into its keyed data, a level meter with its dB
// scale that follows the track's level during playback, and record and effects buttons (hidden
// on a video track) that ask the editing program for recording and effect editing. The gain
// change, the record request and the effects request reach the editing program as the core
// notifications CORENOTIFY_GAIN_CHANGED, CORENOTIFY_RECORD_REQUEST and CORENOTIFY_EFFECTS_REQUEST
// sent through the track's timeline with the track as their object (the multitrack view passes
// them on as its OnCoreNotification event).
#pragma once

#include "activex/ClassDescription.h"
#include "activex/qt/DialogPage.h"
#include "classes/ReplayState.h"
#include "ravelin/Ravelin.h"

inline constexpr CLSID CLSID_AudioStripPage = MakeGuid("E4C5E8A4-7827-471B-AC7D-89A7868C94FE");

class CAudioStripPage : public ax::CDialogPage, public ICoreNotifySink, public IReplayState {
public:
    CAudioStripPage();
    ~CAudioStripPage() override;
    static const ax::ClassDesc& Class();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return CDialogPage::QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return CDialogPage::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CDialogPage::Release(); }

    // IDispatch (the sink is called through its own interface only)
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    // ICoreNotifySink: the level display on CORENOTIFY_PLAY_STOPPED and CORENOTIFY_PLAY_TICK.
    STDMETHODIMP FireCoreNotification(long id, IUnknown* punk) override;

    // The knob and meter positions (null when the dialog is not active), for tests and listings.
    bool KnobPosition(long* position) const;
    bool MeterPosition(long* position) const;
    bool ButtonsShown() const;
    std::string TitleText() const;
    // "title=TEXT buttons=shown|hidden knob=P meter=P" (no new-line).
    std::string StateText() override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    void OnInitDialog() override;
    void OnDestroyDialog() override;

private:
    ComPtr<ITimelineTrack> Track() const;
    // Sends a core notification through the track's timeline with the track.
    void Notify(long id);
    void OnKnobMoved(long position);
    void Unregister();

    ComPtr<ITimeline> m_registered; // the timeline this page is a sink of
};

// Gives every track of the timeline that names no page class the audio strip page (as the editing
// program does for its tracks), for hosts that build timelines themselves.
void UseAudioStripPages(ITimeline* timeline);
