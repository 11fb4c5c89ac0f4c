// The command identifiers of the cover program (menus, toolbars, accelerators and the view's
// command table) and the enabled / checked state a command shows.
#pragma once

namespace kelvory {

enum CommandId : int {
    ID_VIEW_FRONT = 32772,
    ID_VIEW_BACK = 32773,
    ID_VIEW_INLAY = 32776,
    ID_VIEW_DISC = 32775,
    ID_MODE_SELECT = 32784,
    ID_MODE_RECT = 32782,
    ID_MODE_TEXT = 32777,
    ID_MODE_IMAGE = 32791,
    ID_PEN_COLOR = 32780,
    ID_FILL_COLOR = 32781,
    ID_ZOOM_IN = 32785,
    ID_ZOOM_OUT = 32786,
    ID_ZOOM_FIT = 32787,
    ID_DELETE = 32798,
    ID_EDIT_CUT = 57635,
    ID_EDIT_COPY = 57634,
    ID_EDIT_PASTE = 57637,
    ID_TO_FRONT = 32809,
    ID_FORWARD = 32810,
    ID_BACKWARD = 32811,
    ID_TO_BACK = 32812,
    ID_SELECT_ALL = 32826,
    ID_PROPERTIES = 32801,
    // Document and application commands.
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_TITLE_INFO = 32824,
    ID_SAVE_TEMPLATE = 32825,
    ID_PAPER_SETUP = 32807,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_APP_EXIT = 57665,
    ID_APP_ABOUT = 57664,
    ID_HELP = 57666,
    ID_VIEW_STATUS_BAR = 59393,
};

struct CommandState {
    bool known = false; // the view handles this command
    bool enabled = false;
    bool checked = false;
};

} // namespace kelvory
