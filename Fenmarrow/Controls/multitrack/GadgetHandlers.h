// The multitrack view's gesture handlers: the crop handler trims a clip at either edge, the clip
// handler selects clips, moves the selection in time and across tracks and turns a click just
// after the next clip's start into a transition request. Each gesture is one undoable change.
#pragma once

#include "multitrack/MultitrackView.h"

#include <Qt>

#include <string>

namespace controls::multitrack {

// Key state bits of a mouse message.
inline constexpr unsigned kKeyShift = 4;
inline constexpr unsigned kKeyControl = 8;

// The height of a row's top band, which belongs to the clip handler.
inline constexpr int kClipBand = 32;

struct Point {
    int x = 0, y = 0;
};

class CGadgetHandler {
public:
    explicit CGadgetHandler(MultitrackView& view) : view_(view), timeline_(view.Timeline()) {}
    virtual ~CGadgetHandler() = default;
    virtual bool HitTest(Point p) = 0;
    virtual std::string GetText() { return {}; }
    virtual bool OnMouseDown(Point p, unsigned keys) = 0;
    virtual bool OnMouseMove(Point p, unsigned keys) = 0;
    virtual void OnMouseUp(Point p, unsigned keys) = 0;
    virtual Qt::CursorShape GetCursor() = 0;
    virtual GUID GetKind() = 0;

protected:
    MultitrackView& view_;
    ComPtr<ITimeline> timeline_;
};

class CClipHandler : public CGadgetHandler {
public:
    static constexpr GUID kKind = MakeGuid("F8DA23C4-C546-4B65-91E2-0E10795D0E69");
    using CGadgetHandler::CGadgetHandler;
    bool HitTest(Point p) override;
    bool OnMouseDown(Point p, unsigned keys) override;
    bool OnMouseMove(Point p, unsigned keys) override;
    void OnMouseUp(Point p, unsigned keys) override;
    Qt::CursorShape GetCursor() override { return inBand_ ? Qt::ArrowCursor : Qt::SizeAllCursor; }
    GUID GetKind() override { return kKind; }

private:
    struct Hit {
        bool hit = false;
        bool inBand = false;
        long track = 0;
        ULONGLONG handle = 0;
        ComPtr<ITimelineSource> source;
    };
    Hit ClipHit(Point p) const;

    ULONGLONG handle_ = 0;
    long track_ = 0;
    int grabX_ = 0, grabY_ = 0;
    bool moved_ = false;
    bool inBand_ = false;
    bool newlySelected_ = false;
    bool changeOpen_ = false;
};

class CCropHandler : public CGadgetHandler {
public:
    static constexpr GUID kKind = MakeGuid("E6950EB6-A603-4B05-8D70-0597FCB13610");
    using CGadgetHandler::CGadgetHandler;
    bool HitTest(Point p) override;
    bool OnMouseDown(Point p, unsigned keys) override;
    bool OnMouseMove(Point p, unsigned keys) override;
    void OnMouseUp(Point p, unsigned keys) override;
    Qt::CursorShape GetCursor() override { return Qt::SizeHorCursor; }
    GUID GetKind() override { return kKind; }

private:
    struct Hit {
        bool hit = false;
        bool left = false;
        long track = 0;
        ULONGLONG handle = 0;
    };
    Hit EdgeHit(Point p) const;

    ULONGLONG handle_ = 0;
    long track_ = 0;
    bool left_ = false;
    bool changeOpen_ = false;
};

} // namespace controls::multitrack
