// The status panel's parts while a transfer runs: progress track and fill, cancel button and
// status text, from the panel rectangle and the sizes of its pictures.
#pragma once

#include "ui/Rect.h"

struct CStatusPanelMetrics {
    int leftEndWidth = 87;
    int rightEndWidth = 343;
    int cancelWidth = 24;
    int cancelHeight = 24;
};

struct CStatusPanelLayout {
    ui::Rect track;
    ui::Rect fill;
    ui::Rect cancel;
    ui::Rect text;
};

// `progress` is the running task's fraction done; values of 1 or more fill the bar, values below
// 0 (an unknown duration) and NaN leave it empty.
CStatusPanelLayout ComputeStatusPanelLayout(const ui::Rect& panel, float progress,
                                            const CStatusPanelMetrics& m = {});
