// Joins the cp932 bytes that WM_CHAR delivers into characters: a double-byte character comes as
// two messages, its lead byte first.
#pragma once
#include "platform/win/WinTypes.h"

class CCp932CharInput {
public:
    // FALSE while a lead byte waits for its trail byte; otherwise the character's bytes,
    // NUL-terminated, in bytes.
    BOOL Take(BYTE b, char (&bytes)[3]);
    BOOL IsLeadBytePending() const { return m_bPending; }
    void Reset() { m_bPending = FALSE; }

private:
    BOOL m_bPending = FALSE;
    char m_chLead = 0;
};
