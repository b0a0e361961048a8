// The editing state of one editing window over a node tree: caret node, selection anchor,
// remembered x for line moves, and the input format that newly typed characters receive.
#pragma once

#include "model/core/FormatAttr.h"
#include "platform/win/WinTypes.h"

class CEditNode;

class CEditCaret {
public:
    CEditCaret();

    // Clears the positions and window fields and restores the default input format; the input
    // font is the default text font, its vertical form while the sheet is vertical.
    void Reset();
    void ClearAnchor() {
        m_pAnchor = nullptr;
        m_nAnchorSide = 0;
    }
    // Takes an installed face (cp932) into the input font; an unknown face changes nothing.
    void SetInputFace(const char* face);

    // Input format; the window takes the caret node's format into it after every move.
    CFontAttr m_InputFontAttr;
    CColorAttr m_InputColor;
    CShadingBorderAttr m_InputShading;
    CScriptAttr m_InputScript;
    LOGFONTA m_InputFont; // the font every inserted character receives

    CEditNode* m_pAnchor; // null: no selection
    int m_nAnchorSide;    // after flag of the hit test
    CEditNode* m_pNode;   // the caret stands before this node
    int m_nNodeSide;      // after flag of the hit test
    int m_nWindowField1;
    int m_nLastFormatType;  // type code of the node whose format the window last took over
    int m_bKeepRememberedX; // set by vertical moves, cleared by insertions and backward deletions
    int m_nRememberedX;     // document x that line moves aim at; negative: none
    int m_nWindowField3;
};
