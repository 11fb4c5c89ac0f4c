// The skinned progress bar's split: how many columns from the left show the filled look.
#pragma once

// `width` is the control's client width; the filled part is measured on the inner width (one
// pixel less on each side) but starts at column 0. An empty range shows nothing filled; the
// result always lies within 0..width.
int ProgressFillColumns(int width, int low, int high, int position);
