// CMediaListCtrl: the media browser list over the listing and grid of medialist/: a folder's
// sub-folders and media files as cells with name and details, selection by click, double click
// into a folder (FolderChanged) or onto a file (FileOpen), and the drag of a file with the left
// button to the control under the cursor (the multitrack view takes it).
#pragma once

#include "activex/Control.h"
#include "classes/ReplayState.h"
#include "medialist/MediaListLayout.h"
#include "multitrack/FileDrag.h"

#include "AlphaBitmap.h"

inline constexpr CLSID CLSID_MediaListCtrl = MakeGuid("A146E3C5-78F3-455B-B19F-5A4A122EE229");

class CMediaListCtrl : public ax::CControl, public IReplayState {
public:
    CMediaListCtrl();
    static const ax::ClassDesc& Class();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return CControl::QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return CControl::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CControl::Release(); }
    std::string StateText() override;

    void SetDirectory(const std::string& folder);
    void Mouse(const ax::MouseEvent& e) override;
    ax::CursorShape Cursor(ui::Point at) const override;

    COLORREF m_clrBackColor = 0xFFFFFF;
    COLORREF m_clrSelectedColor = 0xE8D8C8;
    std::string m_folder;
    std::vector<controls::medialist::MediaItem> m_items;
    controls::medialist::Extensions m_extensions;
    int m_firstColumn = 0;
    int m_selected = 0;
    bool m_dragging = false;
    bool m_dropTaken = false; // the control under the cursor takes the dragged path
    FileDragBlock m_block;
    CAlphaBitmap m_icons[3]; // by item kind: audio, video, folder

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    void OnDraw(QPainter& painter, const ui::Rect& bounds) override;

private:
    // Sends the drag message to the control under the client point (0 without a window).
    long SendDrag(ui::Point at, unsigned wParam);
};
