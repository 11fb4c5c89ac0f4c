// Where the main view puts its parts for a client area: the two device strips with their page
// areas, the round Transfer button between them and the status panel along the bottom.
#pragma once

#include "ui/Rect.h"

struct CViewLayout {
    ui::Rect mainArea;
    ui::Rect sourceStrip;
    ui::Rect sourcePageArea;
    ui::Rect targetStrip;
    ui::Rect targetPageArea;
    ui::Rect transferButton;
    ui::Rect statusPanel;
};

// Size of the round Transfer button.
inline constexpr int kTransferButtonSize = 80;
// Gap between a strip's page area and the page shown in it.
inline constexpr int kPageInset = 12;

// cx, cy: the client size; panelHeight: the status panel's height; tabRowHeight: the tab row's.
CViewLayout ComputeViewLayout(int cx, int cy, int panelHeight, int tabRowHeight);

// The rectangle a device page takes inside a page area.
inline ui::Rect PageRect(const ui::Rect& pageArea) { return pageArea.Deflate(kPageInset); }
