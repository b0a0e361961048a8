// The question search's message boxes, captioned with its product line name (string 102).
#pragma once
#include "platform/afx/String.h"
#include "platform/afxwin/WinUser.h"

class CWnd;

#define IDS_SEARCH_CAPTION 102

int SearchMessageBox(CWnd* pOwner, const CString& strText, UINT nType);
