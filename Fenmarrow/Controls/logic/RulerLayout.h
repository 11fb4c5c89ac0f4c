// The time ruler's layout without drawing: the step chosen for a range and width, and the major
// ticks with their labels and minor ticks.
#pragma once

#include "common/TimeString.h"

#include <cstdint>
#include <string>
#include <vector>

struct RulerSettings {
    int64_t begin = 0, end = 441000;
    int64_t unitsPerSec = 44100;
    int64_t beatsPerBar = 4;
    int64_t unitsPerBeat = 367;
    int mode = 0;
};

struct RulerStep {
    double step = 0;       // in units; 0 when nothing is drawn
    int subdivisions = 10; // minor intervals per step
};

struct RulerTick {
    int x = 0;             // major tick column
    bool major = false;    // drawn (x at or right of the left edge)
    std::string label;
    std::vector<int> minor; // minor tick columns inside [left, right]
};

// The settings allow drawing ticks: a positive range and width, and the units the mode divides by.
bool RulerDrawable(const RulerSettings& s, int width);
RulerStep ChooseRulerStep(const RulerSettings& s, int width);
std::vector<RulerTick> RulerTicks(const RulerSettings& s, int left, int right);
