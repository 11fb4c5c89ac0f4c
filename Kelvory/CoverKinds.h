// The kinds of canvases and objects of a cover, as they are stored (16-bit values).
#pragma once

namespace kelvory {

enum CanvasKind : int {
    CANVAS_FRONT = 0, // "Folleto"
    CANVAS_BACK = 1,  // "Folleto trasero"
    CANVAS_INLAY = 2, // "Inlay"
    CANVAS_DISC = 3,  // "Disco"
};
constexpr int kCanvasKinds = 4;

enum ObjectKind : int {
    OBJECT_RECTANGLE = 0,
    OBJECT_IMAGE = 1,
    OBJECT_TEXT = 2,
};

// Unit of every length and position: 0.01 mm.
constexpr int kUnitsPerMm = 100;

} // namespace kelvory
