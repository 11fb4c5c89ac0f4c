// The curve editor's points, mapping and gestures (see CurveModel.h).
#include "curve/CurveModel.h"

#include <algorithm>
#include <cstdlib>

namespace controls::curve {

CurveModel::CurveModel()
    : points{{0, 0, kFixedX}, {1, 0, kFixedX}}, horizontalGrid{0.2f, 0.4f, 0.6f, 0.8f},
      verticalGrid{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f} {}

void CurveModel::SetMinCount(short n) {
    minCount_ = std::max<short>(n, 1);
    if (points.size() >= static_cast<size_t>(std::max<short>(n, 0)))
        return;
    // The missing points are added as AddUserPoint would add them one by one (the same places,
    // the same events), but in one insertion: a stream asking for thousands of points must not
    // cost a move of the whole list per point.
    const CurvePoint p{0, 0, 0};
    const std::size_t missing = static_cast<size_t>(n) - points.size();
    auto at = points.end();
    if (autoSort)
        at = std::find_if(points.begin(), points.end(), [&](const CurvePoint& q) { return !(q.x < p.x); });
    const std::size_t first = static_cast<std::size_t>(at - points.begin());
    points.insert(at, missing, p);
    for (std::size_t k = 0; k < missing; ++k) {
        // Sorted, every new point lands before the ones added before it; unsorted, at the end.
        const int index = static_cast<int>(autoSort ? first : first + k);
        active_ = index;
        if (events) {
            events->PointAdded(static_cast<short>(index), p.x, p.y);
            events->FocusChanged(static_cast<short>(index));
        }
    }
}

void CurveModel::SetMaxCount(short n) {
    maxCount_ = n;
    while (!points.empty() && points.size() > static_cast<size_t>(std::max<short>(n, 0)))
        points.pop_back();
    KeepIndicesValid();
}

void CurveModel::Reset() {
    points.clear();
    KeepIndicesValid();
}

void CurveModel::KeepIndicesValid() {
    const int n = static_cast<int>(points.size());
    active_ = n == 0 ? -1 : std::clamp(active_, 0, n - 1);
    if (dragged_ >= n)
        dragged_ = -1;
    std::erase_if(selection_, [n](int i) { return i >= n; });
}

ui::Point CurveModel::ToPixel(const CurvePoint& p) const {
    const double L = plot.left, T = plot.top, R = plot.right, B = plot.bottom, r = keepInFrame ? radius : 0;
    return {static_cast<int>(L + 0.5 + r + p.x * (R - L - 2 * r)), static_cast<int>(B + 0.5 - r - p.y * (B - T - 2 * r))};
}

CurvePoint CurveModel::FromPixel(int x, int y) const {
    const int r = keepInFrame ? radius : 0;
    const int w = plot.right - plot.left - 2 * r, h = plot.bottom - plot.top - 2 * r;
    const float fx = w > 0 ? static_cast<float>(x - plot.left - r) / static_cast<float>(w) : 0.f;
    const float fy = h > 0 ? static_cast<float>(plot.bottom - r - y) / static_cast<float>(h) : 0.f;
    return {std::clamp(fx, 0.f, 1.f), std::clamp(fy, 0.f, 1.f), kBetweenNeighbours};
}

int CurveModel::HitTest(int x, int y) const {
    for (size_t i = 0; i < points.size(); ++i) {
        const ui::Point p = ToPixel(points[i]);
        if (std::abs(p.x - x) <= radius && std::abs(p.y - y) <= radius)
            return static_cast<int>(i);
    }
    return -1;
}

ui::Rect CurveModel::Band() const {
    return {std::min(bandAnchor_.x, bandCorner_.x), std::min(bandAnchor_.y, bandCorner_.y),
            std::max(bandAnchor_.x, bandCorner_.x), std::max(bandAnchor_.y, bandCorner_.y)};
}

void CurveModel::AddUserPoint(CurvePoint p) {
    auto at = points.end();
    if (autoSort)
        at = std::find_if(points.begin(), points.end(), [&](const CurvePoint& q) { return !(q.x < p.x); });
    const int index = static_cast<int>(at - points.begin());
    points.insert(at, p);
    active_ = index;
    if (events) {
        events->PointAdded(static_cast<short>(index), p.x, p.y);
        events->FocusChanged(static_cast<short>(index));
    }
}

void CurveModel::MovePoint(int i, int x, int y) {
    if (isStatic || i < 0 || i >= static_cast<int>(points.size()))
        return;
    CurvePoint& p = points[i];
    const CurvePoint to = FromPixel(x, y);
    float nx = (p.flags & kFixedX) ? p.x : to.x;
    const float ny = (p.flags & kFixedY) ? p.y : to.y;
    if (p.flags & kBetweenNeighbours) {
        if (i > 0 && nx <= points[i - 1].x)
            nx = points[i - 1].x;
        if (i + 1 < static_cast<int>(points.size()) && nx >= points[i + 1].x)
            nx = points[i + 1].x;
    }
    p.x = nx;
    p.y = ny;
    if (events)
        events->PointMoved(static_cast<short>(i), nx, ny);
}

void CurveModel::DeletePoint(int i) {
    if (i < 0 || i >= static_cast<int>(points.size()))
        return;
    points.erase(points.begin() + i);
    std::erase(selection_, i);
    for (int& s : selection_)
        s -= s > i ? 1 : 0;
    if (dragged_ == i)
        dragged_ = -1;
    else if (dragged_ > i)
        --dragged_;
    if (events)
        events->PointDeleted(static_cast<short>(i));
    if (active_ >= static_cast<int>(points.size())) {
        active_ = std::max(active_ - 1, 0);
        if (events)
            events->FocusChanged(static_cast<short>(active_));
    }
    KeepIndicesValid();
}

bool CurveModel::LeftDown(int x, int y, bool shiftOrCtrl) {
    if (isStatic)
        return false;
    const int hit = HitTest(x, y);
    if (hit >= 0) {
        dragged_ = active_ = hit;
        if (std::find(selection_.begin(), selection_.end(), hit) == selection_.end())
            selection_.clear();
        if (events)
            events->FocusChanged(static_cast<short>(hit));
        return true;
    }
    selection_.clear();
    if (points.size() >= static_cast<size_t>(std::max<short>(maxCount_, 0)) || shiftOrCtrl) {
        bandActive_ = true;
        bandAnchor_ = bandCorner_ = {x, y};
    } else {
        AddUserPoint(FromPixel(x, y));
        dragged_ = HitTest(x, y);
    }
    return true;
}

bool CurveModel::Move(int x, int y) {
    if (dragged_ >= 0) {
        if (!selection_.empty() && active_ >= 0) {
            const ui::Point anchor = ToPixel(points[active_]);
            const int dx = x - anchor.x, dy = y - anchor.y;
            const std::vector<int> moving = selection_;
            std::vector<ui::Point> from;
            for (int i : moving)
                from.push_back(ToPixel(points[i]));
            for (size_t k = 0; k < moving.size(); ++k)
                MovePoint(moving[k], from[k].x + dx, from[k].y + dy);
        } else {
            MovePoint(dragged_, x, y);
        }
        return true;
    }
    if (bandActive_) {
        bandCorner_ = {x, y};
        const ui::Rect band = Band();
        selection_.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const ui::Point p = ToPixel(points[i]);
            if (p.x >= band.left && p.x < band.right && p.y >= band.top && p.y < band.bottom)
                selection_.push_back(static_cast<int>(i));
        }
        if (!selection_.empty() && std::find(selection_.begin(), selection_.end(), active_) == selection_.end())
            active_ = selection_.front();
        return true;
    }
    return false;
}

bool CurveModel::LeftUp() {
    dragged_ = -1;
    const bool band = bandActive_;
    bandActive_ = false;
    return band;
}

bool CurveModel::RightDown(int x, int y) {
    if (points.size() <= static_cast<size_t>(minCount_))
        return false;
    const int hit = HitTest(x, y);
    if (hit < 0 || (points[hit].flags & (kFixedX | kFixedY)))
        return false;
    DeletePoint(hit);
    return true;
}

bool CurveModel::KeyDown(CurveKey key, bool shiftOrCtrl, bool ctrl) {
    if (points.empty() || key == CurveKey::Other)
        return false;
    active_ = std::max(active_, 0);
    const int before = active_;
    const int d = ctrl ? 10 : 1;
    const ui::Point p = ToPixel(points[active_]);
    switch (key) {
    case CurveKey::Left:
        if (shiftOrCtrl)
            MovePoint(active_, p.x - d, p.y);
        else
            --active_;
        break;
    case CurveKey::Right:
        if (shiftOrCtrl)
            MovePoint(active_, p.x + d, p.y);
        else
            ++active_;
        break;
    case CurveKey::Up: MovePoint(active_, p.x, p.y - d); break;
    case CurveKey::Down: MovePoint(active_, p.x, p.y + d); break;
    case CurveKey::Insert:
        if (points.size() < static_cast<size_t>(std::max<short>(maxCount_, 0)))
            AddUserPoint(FromPixel(p.x + radius, p.y));
        break;
    case CurveKey::Delete:
        if (points.size() > static_cast<size_t>(minCount_))
            DeletePoint(active_);
        break;
    default: break;
    }
    const int n = static_cast<int>(points.size());
    if (active_ < 0)
        active_ = n - 1;
    else if (active_ >= n)
        active_ = 0;
    if (active_ != before && events)
        events->FocusChanged(static_cast<short>(active_));
    return true;
}

} // namespace controls::curve
