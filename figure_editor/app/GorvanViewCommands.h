// The figure editor's own command ids and the view's table of its editing commands, which the
// view's message map takes in one line.
#pragma once
#include "platform/afxwin/WinApp.h"

// GorvanViewInput.cpp repeats some of these numbers as constants of its own: delete, the three
// drawing commands, the select tool and the first group. A number changed here must be changed
// there too.
#define ID_FIGURE_DELETE 32770
#define ID_VIEW_FIGURE_BAR 32771
#define ID_GRID_SNAP 32772
#define ID_GRID_SETTINGS 32773
#define ID_PAPER_SIZE 32774
#define ID_OBJECT_PROPERTIES 32776
#define ID_TEXT_FONT 32777
#define ID_TEXT_EDIT 32778
#define ID_OBJECT_EDIT 32779
// Start of six consecutive ids, three horizontal places and then three vertical ones. The handlers
// subtract this id to get the place, so neither the order nor the spacing may change.
#define ID_TEXT_LEFT 32780
#define ID_TEXT_BOTTOM 32785
#define ID_TEXT_ADD 32786
#define ID_DRAWING_CONTINUE 32787
// TrackDrawingMenu answers 1 for this id and 2 for the discard id; any other choice, or none,
// gives 0.
#define ID_DRAWING_FINISH 32788
#define ID_DRAWING_DISCARD 32789
#define ID_SAVE_SCREEN_IMAGE 32790
// The four stacking ids must stay consecutive, with this one first and backward last, because the
// table maps them as one range.
#define ID_ORDER_TO_FRONT 32791
#define ID_ORDER_TO_BACK 32792
#define ID_ORDER_FORWARD 32793
#define ID_ORDER_BACKWARD 32794
// Sits just below the group range and shares its update handler, which tests for this id before it
// subtracts the first group id.
#define ID_SELECT_TOOL 32795
// Eleven ids, one for each entry of kGroupOfButton, which is indexed by the distance from this
// one: 32798 is entry 2, group 4. A longer range would need a longer table.
#define ID_GROUP_FIRST 32796
#define ID_GROUP_LAST 32806
// This range and the popup range below both end in OnShapeCommand. A new single command must take
// a number outside both, or it would fall within their mapping.
#define ID_SHAPE_FIRST 32816
#define ID_SHAPE_LAST 32881
#define ID_POPUP_SHAPE_FIRST 40101
#define ID_POPUP_SHAPE_LAST 41102
#define ID_VIEW_GRID 32807
#define ID_POSITION_FIELD 32810
#define ID_SELECT_ALL 32811
#define ID_VIEW_METHOD_BAR 32813
#define ID_OBJECT_ROTATE 32814
#define ID_MATH_FONT 32883
#define ID_VIEW_ZOOM 32889
// This and the next id have the values of MFC's own standard file commands.
#define ID_FILE_UPDATE 57610
#define ID_FILE_SAVE_COPY_AS 57611
// The last three are window ids of control bars, not commands, and lie in the range that MFC keeps
// for such bars.
#define ID_INPLACE_TOOLBAR_BAR 0xE800
#define ID_METHOD_BAR 0xE805
#define ID_RESIZE_BAR 0xE803

// Belongs between the message map's begin and end macros of a class that declares all the handlers
// named. Text add and text edit share one handler but have separate update rules. Cut, copy and
// delete share one rule, as do the stacking commands and the properties. Commands listed without
// an update entry, such as the zoom or the paper size, are enabled by MFC because a handler
// exists. Each line but the last needs its closing backslash, and a line comment inside would
// swallow the entries after it.
#define GORVAN_VIEW_EDITING_COMMANDS()                                                                       \
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)                                                                       \
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateAnySelected)                                                   \
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)                                                                     \
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateAnySelected)                                                  \
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)                                                                   \
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)                                                   \
    ON_COMMAND(ID_FIGURE_DELETE, OnEditClear)                                                                \
    ON_UPDATE_COMMAND_UI(ID_FIGURE_DELETE, OnUpdateAnySelected)                                              \
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)                                                                     \
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)                                                     \
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)                                                                     \
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)                                                     \
    ON_COMMAND(ID_SELECT_ALL, OnEditSelectAll)                                                               \
    ON_UPDATE_COMMAND_UI(ID_SELECT_ALL, OnUpdateEditSelectAll)                                               \
    ON_COMMAND(ID_OBJECT_ROTATE, OnObjectRotate)                                                             \
    ON_UPDATE_COMMAND_UI(ID_OBJECT_ROTATE, OnUpdateObjectRotate)                                             \
    ON_COMMAND_RANGE(ID_ORDER_TO_FRONT, ID_ORDER_BACKWARD, OnObjectOrder)                                    \
    ON_UPDATE_COMMAND_UI_RANGE(ID_ORDER_TO_FRONT, ID_ORDER_BACKWARD, OnUpdateOneSelected)                    \
    ON_COMMAND(ID_TEXT_ADD, OnTextAdd)                                                                       \
    ON_UPDATE_COMMAND_UI(ID_TEXT_ADD, OnUpdateTextAdd)                                                       \
    ON_COMMAND(ID_TEXT_EDIT, OnTextAdd)                                                                      \
    ON_UPDATE_COMMAND_UI(ID_TEXT_EDIT, OnUpdateTextEdit)                                                     \
    ON_COMMAND(ID_TEXT_FONT, OnTextFont)                                                                     \
    ON_UPDATE_COMMAND_UI(ID_TEXT_FONT, OnUpdateTextFont)                                                     \
    ON_COMMAND_RANGE(ID_TEXT_LEFT, ID_TEXT_BOTTOM, OnTextPosition)                                           \
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_LEFT, ID_TEXT_BOTTOM, OnUpdateTextPosition)                           \
    ON_COMMAND(ID_OBJECT_EDIT, OnObjectEdit)                                                                 \
    ON_UPDATE_COMMAND_UI(ID_OBJECT_EDIT, OnUpdateObjectEdit)                                                 \
    ON_COMMAND(ID_OBJECT_PROPERTIES, OnObjectProperties)                                                     \
    ON_UPDATE_COMMAND_UI(ID_OBJECT_PROPERTIES, OnUpdateOneSelected)                                          \
    ON_COMMAND(ID_VIEW_GRID, OnViewGrid)                                                                     \
    ON_UPDATE_COMMAND_UI(ID_VIEW_GRID, OnUpdateViewGrid)                                                     \
    ON_COMMAND(ID_GRID_SNAP, OnGridSnap)                                                                     \
    ON_UPDATE_COMMAND_UI(ID_GRID_SNAP, OnUpdateGridSnap)                                                     \
    ON_COMMAND(ID_GRID_SETTINGS, OnGridSettings)                                                             \
    ON_COMMAND(ID_PAPER_SIZE, OnPaperSize)                                                                   \
    ON_COMMAND(ID_VIEW_ZOOM, OnViewZoom)                                                                     \
    ON_COMMAND(ID_SAVE_SCREEN_IMAGE, OnSaveScreenImage)                                                      \
    ON_COMMAND(ID_VIEW_FIGURE_BAR, OnViewFigureBar)                                                          \
    ON_UPDATE_COMMAND_UI(ID_VIEW_FIGURE_BAR, OnUpdateViewFigureBar)                                          \
    ON_COMMAND(ID_VIEW_METHOD_BAR, OnViewMethodBar)                                                          \
    ON_UPDATE_COMMAND_UI(ID_VIEW_METHOD_BAR, OnUpdateViewMethodBar)                                          \
    ON_COMMAND_RANGE(ID_SHAPE_FIRST, ID_SHAPE_LAST, OnShapeCommand)                                          \
    ON_COMMAND_RANGE(ID_POPUP_SHAPE_FIRST, ID_POPUP_SHAPE_LAST, OnShapeCommand)
