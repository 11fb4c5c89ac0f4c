// The curve editor without widgets: points in the unit square with their movement flags, the
// point <-> pixel mapping over the plot rectangle, hit tests, adding, moving and deleting points
// by mouse and keys, the rubber-band selection and the point-count limits. Events go to a sink;
// the control paints from this state.
#pragma once

#include "ui/Rect.h"

#include <cstdint>
#include <vector>

namespace controls::curve {

// Flags of a point.
inline constexpr uint32_t kBetweenNeighbours = 1; // x stays between the neighbours' x
inline constexpr uint32_t kFixedY = 2;
inline constexpr uint32_t kFixedX = 4;

struct CurvePoint {
    float x = 0, y = 0;
    uint32_t flags = 0;
    bool operator==(const CurvePoint&) const = default;
};

class CurveEvents {
public:
    virtual ~CurveEvents() = default;
    virtual void PointMoved(short index, float x, float y) = 0;
    virtual void PointDeleted(short index) = 0;
    virtual void PointAdded(short index, float x, float y) = 0;
    virtual void FocusChanged(short index) = 0;
};

enum class CurveKey { Left, Right, Up, Down, Insert, Delete, Other };

class CurveModel {
public:
    CurveModel();

    CurveEvents* events = nullptr;

    std::vector<CurvePoint> points;
    std::vector<float> horizontalGrid, verticalGrid;
    bool autoSort = true, keepInFrame = true, isStatic = false;
    short radius = 7;

    short MinCount() const { return minCount_; }
    short MaxCount() const { return maxCount_; }
    // Stores max(n, 1) and adds points (0, 0) with their events until there are n.
    void SetMinCount(short n);
    // Stores n and removes points from the end, silently, while there are more.
    void SetMaxCount(short n);
    // Removes every point without events.
    void Reset();
    void AddPoint(float x, float y, uint32_t flags) { points.push_back({x, y, flags}); }

    // The plot rectangle for the control's bounds (shrunk by one pixel on each side).
    void SetBounds(int width, int height) { plot = {1, 1, width - 1, height - 1}; }
    ui::Rect plot;

    ui::Point ToPixel(const CurvePoint& p) const;
    CurvePoint FromPixel(int x, int y) const;
    // The first point within the radius of (x, y) in both directions, or -1.
    int HitTest(int x, int y) const;

    int Active() const { return active_; }
    int Dragged() const { return dragged_; }
    const std::vector<int>& Selection() const { return selection_; }
    bool BandActive() const { return bandActive_; }
    ui::Rect Band() const;

    // Mouse and keys; `shiftOrCtrl` and `ctrl` from the key state. Each returns whether to redraw.
    bool LeftDown(int x, int y, bool shiftOrCtrl);
    bool Move(int x, int y);
    bool LeftUp();
    bool RightDown(int x, int y);
    bool KeyDown(CurveKey key, bool shiftOrCtrl, bool ctrl);
    // Whether the hand cursor shows at (x, y).
    bool HandAt(int x, int y) const { return !isStatic && HitTest(x, y) >= 0; }

    void AddUserPoint(CurvePoint p);
    void MovePoint(int index, int x, int y);
    void DeletePoint(int index);

private:
    // Keeps the active and dragged indices and the selection inside the list.
    void KeepIndicesValid();

    short minCount_ = 1, maxCount_ = 32767;
    int active_ = 0;
    int dragged_ = -1;
    std::vector<int> selection_;
    bool bandActive_ = false;
    ui::Point bandAnchor_, bandCorner_;
};

} // namespace controls::curve
