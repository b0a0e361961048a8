// Thin wrappers over the input method of a window. Each takes the window's input context and
// releases it again; without an input context (headless runs) every answer is 0.
#pragma once
#include "platform/gdi/GdiTypes.h"

BOOL IsImeOpen(HWND hwnd);
void SetImeOpen(HWND hwnd, BOOL open);
BOOL SetImeCompositionPos(HWND hwnd, const POINT* pt);
BOOL SetImeCompositionFont(HWND hwnd, const LOGFONTA* lf);
DWORD GetImeProperty(HWND hwnd, DWORD index);

// The input contexts come from the window layer, which installs a provider at start.
class CImeContextProvider {
public:
    virtual ~CImeContextProvider() = default;
    virtual void* GetContext(HWND hwnd) = 0; // null: none
    virtual void ReleaseContext(HWND hwnd, void* context) = 0;
    virtual BOOL GetOpenStatus(void* context) = 0;
    virtual BOOL SetOpenStatus(void* context, BOOL open) = 0;
    virtual BOOL SetCompositionPoint(void* context, POINT pt) = 0; // composition window style CFS_POINT
    virtual BOOL SetCompositionFont(void* context, const LOGFONTA* lf) = 0;
    virtual DWORD GetProperty(DWORD index) = 0; // of the thread's keyboard layout
};

// Installs the provider (null removes it); the caller keeps ownership.
void SetImeContextProvider(CImeContextProvider* provider);
