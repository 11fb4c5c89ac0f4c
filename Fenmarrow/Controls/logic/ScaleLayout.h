// The numeric scale's layout without drawing: the label step for a pixel length, and the ticks
// (position along the scale and label) of one copy.
#pragma once

#include <string>
#include <vector>

struct ScaleTick {
    int pos = 0; // X (horizontal) or Y (vertical) in client pixels
    std::string label;
};

// The label step: the first of 1, 2, 5, 10, 20, 50, ... whose length reaches the distance.
long ScaleStep(double pixelsPerUnit, int minimumDistance);
// The minimum label distance of a horizontal scale.
int ScaleLabelDistance(long begin, long end);
// Ticks of one copy at (x, y) of size w x h; none when End <= Begin or no room, and none for a
// logarithmic scale starting at 0 or below.
// Only ticks whose position lies in [clipFrom, clipTo] are listed (their labels are made only for
// those).
std::vector<ScaleTick> ScaleTicks(long begin, long end, bool horizontal, bool logarithmic, int x, int y, int w,
                                  int h, int clipFrom = -16777216, int clipTo = 16777216);
