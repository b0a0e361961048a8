/*
 * Pairs bytes across calls by keeping a lead byte as state.
 */
#include "gui/Cp932CharInput.h"

#include "platform/win/CodePage.h"

BOOL CCp932CharInput::Take(BYTE b, char (&bytes)[3]) {
    bytes[0] = bytes[1] = bytes[2] = 0;
    // Tested first, since a trail byte can also lie in the lead-byte range.
    if (m_bPending) {
        bytes[0] = m_chLead;
        bytes[1] = (char)b;
        m_bPending = FALSE;
    } else if (IsDBCSLeadByte(b)) {
        m_chLead = (char)b;
        m_bPending = TRUE;
        return FALSE;
    } else {
        bytes[0] = (char)b;
    }
    return TRUE;
}
