/*
 * Moves values between a dialog's controls and its class's variables, in the direction
 * m_bSaveAndValidate gives. UpdateData builds a CDataExchange and hands it to the virtual
 * DoDataExchange, where an override calls the DDX_ and DDV_ functions in turn. The value-moving
 * functions first record their control as the last one, so a DDV_ check belongs right after the
 * DDX_ call of the same field. A refused value shows a message and ends in Fail, whose exception
 * unwinds the override back to UpdateData, which answers FALSE. Variables saved before the refusal
 * keep their new values.
 */
#include "platform/afxwin/DataExchange.h"

#include <QLineEdit>

#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/Button.h"
#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/ControlWidgets.h"
#include "platform/afxwin/Edit.h"
#include "platform/afxwin/ListBox.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afx/ScopedCLocale.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CUserException, CException)

namespace {
// One value for the whole program, not one per dialog: UpdateData clears it at its start, and Fail
// sets it.
HWND g_lastFailure = nullptr;
}

// Thrown by pointer, so whoever catches it must release it, as UpdateData does with Delete.
void AfxThrowUserException() {
    throw new CUserException;
}

HWND AfxGetLastDataExchangeFailure() {
    return g_lastFailure;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

// A missing control gives a null handle rather than an exception, and the callers have to cope
// with that.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    CWnd* c = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    m_idLastControl = c ? c->m_hWnd : nullptr;
    m_bEditLastControl = FALSE;
    return m_idLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND h = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return h;
}

// Throws in both directions, but moves the focus only on a save with a known control. Selecting
// the text, so that typing replaces it, is limited to single-line edits.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl) {
        g_lastFailure = m_idLastControl;
        if (CWnd* c = CWnd::FromHandle(m_idLastControl)) {
            c->SetFocus();
            if (m_bEditLastControl)
                if (auto* e = qobject_cast<QLineEdit*>(c->GetWidget())) e->selectAll();
        }
    }
    AfxThrowUserException();
}

// Only CUserException becomes FALSE; other exceptions pass through to the caller.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    g_lastFailure = nullptr;
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

namespace {

// When no window is found the text is empty, so a numeric field without its control is refused on
// save just as a blank one is.
CString ControlText(HWND h) {
    CString s;
    if (CWnd* c = CWnd::FromHandle(h)) c->GetWindowText(s);
    return s;
}

// Compares first, so that loading an unchanged value does not set the control's text again.
void SetControlText(HWND h, const CString& s) {
    if (CWnd* c = CWnd::FromHandle(h)) {
        CString old;
        c->GetWindowText(old);
        if (old != s) c->SetWindowText(s);
    }
}

// The message comes first and the focus moves after it is answered. It does not return, so callers
// can use their parsed value without an else.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT nIDPrompt) {
    AfxMessageBox(nIDPrompt, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Integers as the class library reads them: blanks around, an optional sign, digits.
bool ParseInteger(const CString& text, bool isSigned, long long lo, long long hi, long long& out) {
    CString t = text;
    t.Trim();
    const char* p = t.GetString();
    // The sign is checked by hand because strtoll would take it: for an unsigned type even "-0" is
    // refused.
    if (!*p || (!isSigned && *p == '-')) return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an older error
    // would refuse a good number.
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    // A character left at end means trailing text or no digits at all: "12a" and a lone "+" are
    // refused, "+7" gives 7. With hi at 255, "300" parses but is out of range.
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The bounds apply to a save only and must fit T, so that the cast back loses nothing. On a
// refusal value keeps what it had.
template <class T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, bool isSigned, long long lo, long long hi) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(ControlText(h), isSigned, lo, hi, v)) FailWith(pDX, AFX_IDP_PARSE_INT);
        value = (T)v;
    } else {
        char buf[32];
        // Widening lets one format serve each type, and makes a BYTE of 65 appear as "65" rather
        // than as a letter.
        if (isSigned)
            std::snprintf(buf, sizeof buf, "%lld", (long long)value);
        else
            std::snprintf(buf, sizeof buf, "%llu", (unsigned long long)value);
        SetControlText(h, buf);
    }
}

template <class T> void TextReal(CDataExchange* pDX, int nIDC, T& value, int digits) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    // strtod and snprintf take their decimal point from the locale, so both directions run under
    // the C locale's ".".
    CScopedCLocale c;
    if (pDX->m_bSaveAndValidate) {
        CString t = ControlText(h);
        t.Trim();
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(t.GetString(), &end);
        // strtod accepts "inf" and "nan", hence the isfinite test; errno catches values out of
        // double's range.
        if (t.IsEmpty() || errno || *end || !std::isfinite(v)) FailWith(pDX, AFX_IDP_PARSE_REAL);
        value = (T)v;
    } else {
        char buf[64];
        // The digits hide the binary remainder: a float 0.1 is 0.100000001490116 as a double, but
        // with 6 digits it shows as 0.1.
        std::snprintf(buf, sizeof buf, "%.*g", digits, (double)value);
        SetControlText(h, buf);
    }
}

// The range message with the two bounds as the class library formats them.
template <class T> void FailMinMax(CDataExchange* pDX, const char* fmt, T minVal, T maxVal, UINT nIDPrompt) {
    // fmt must match T, because the bounds go through snprintf's variable arguments, where no
    // conversion to the format's type takes place.
    char a[64], b[64];
    CScopedCLocale c;
    std::snprintf(a, sizeof a, fmt, minVal);
    std::snprintf(b, sizeof b, fmt, maxVal);
    AfxMessageBox(AfxFormatString2(nIDPrompt, a, b), MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

void FailMinMaxReal(CDataExchange* pDX, int digits, double minVal, double maxVal) {
    char a[64], b[64];
    CScopedCLocale c;
    std::snprintf(a, sizeof a, "%.*g", digits, minVal);
    std::snprintf(b, sizeof b, "%.*g", digits, maxVal);
    AfxMessageBox(AfxFormatString2(AFX_IDP_PARSE_REAL_RANGE, a, b), MB_ICONEXCLAMATION,
                  AFX_IDP_PARSE_REAL_RANGE);
    pDX->Fail();
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
    TextInteger(pDX, nIDC, value, false, 0, 255);
}
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
    TextInteger(pDX, nIDC, value, true, INT16_MIN, INT16_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    TextInteger(pDX, nIDC, value, true, INT32_MIN, INT32_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    TextInteger(pDX, nIDC, value, false, 0, UINT32_MAX);
}
// long is 32 bits in the stored forms and dialogs of the system.
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    TextInteger(pDX, nIDC, value, true, INT32_MIN, INT32_MAX);
}
// Held to 32 bits on save even where unsigned long is wider, so 4294967296 is refused.
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value) {
    TextInteger(pDX, nIDC, value, false, 0, UINT32_MAX);
}
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
    TextReal(pDX, nIDC, value, FLT_DIG);
}
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    TextReal(pDX, nIDC, value, DBL_DIG);
}

// Any text is accepted here; a length limit needs DDV_MaxChars after it.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(h);
    else
        SetControlText(h, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    // The cast also works on a temporary wrapper, since the control's state lives in its widget.
    // Without a control the variable stays as it was.
    auto* b = static_cast<CButton*>(CWnd::FromHandle(h));
    if (!b) return;
    if (pDX->m_bSaveAndValidate)
        value = b->GetCheck();
    else
        b->SetCheck(value);
}

// Walks the siblings from the first button up to the next one with WS_GROUP, counting radio
// buttons only. With radio A, a label, radio B and radio C, a checked B saves 1, because the label
// takes no number.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    CWnd* first = CWnd::FromHandle(h);
    if (!first) return;
    // Stays -1 when no button is checked.
    if (pDX->m_bSaveAndValidate) value = -1;
    int i = 0;
    for (CWnd* c = first; c; c = c->GetWindow(GW_HWNDNEXT)) {
        // The first control is exempt, as it usually carries WS_GROUP itself.
        if (c != first && (c->GetStyle() & WS_GROUP)) break;
        auto* b = static_cast<CButton*>(c);
        const DWORD kind = c->GetStyle() & BS_TYPEMASK;
        if (kind != BS_RADIOBUTTON && kind != BS_AUTORADIOBUTTON) continue;
        if (pDX->m_bSaveAndValidate) {
            if (b->GetCheck() == BST_CHECKED) value = i;
        } else {
            // Sets the unchosen buttons too, so the earlier choice is cleared; a value of -1
            // clears the whole group.
            b->SetCheck(i == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++i;
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    auto* c = static_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!c) return;
    if (pDX->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

// The low two bits hold the combo box's kind as a number from 1 to 3, not as separate flags, so
// they are compared whole.
static bool IsEditableCombo(CWnd* c) {
    return (c->GetStyle() & 3) != CBS_DROPDOWNLIST;
}

// Loading selects the first item that begins with value, so "Tok" can select "Tokyo"; the Exact
// form below avoids that.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    auto* c = static_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!c) return;
    if (pDX->m_bSaveAndValidate) {
        if (IsEditableCombo(c) || c->GetCurSel() < 0)
            c->GetWindowText(value);
        else
            c->GetLBText(c->GetCurSel(), value);
    } else if (c->SelectString(-1, value) == CB_ERR) {
        // No item matches, so the text goes into the edit field, if the combo box has one.
        c->SetWindowText(value);
    }
}

// Differs from DDX_CBString on loading only, where the whole item must match.
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    auto* c = static_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!c) return;
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, nIDC, value);
        return;
    }
    const int i = c->FindStringExact(-1, value);
    if (i == CB_ERR)
        c->SetWindowText(value);
    else
        c->SetCurSel(i);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    auto* l = static_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!l) return;
    if (pDX->m_bSaveAndValidate)
        index = l->GetCurSel();
    else
        l->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    auto* l = static_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!l) return;
    if (pDX->m_bSaveAndValidate) {
        const int i = l->GetCurSel();
        // An empty string stands for no selection.
        if (i >= 0)
            l->GetText(i, value);
        else
            value.Empty();
    } else if (l->SelectString(-1, value) == LB_ERR) {
        l->SetCurSel(-1);
    }
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    auto* l = static_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!l) return;
    if (pDX->m_bSaveAndValidate) {
        DDX_LBString(pDX, nIDC, value);
        return;
    }
    // A failed search gives LB_ERR, which is -1, and selecting -1 clears the selection, so no
    // separate case is needed.
    l->SetCurSel(l->FindStringExact(-1, value));
}

// Runs in both directions, but an attached object returns at once and leaves the last control
// unchanged. If the control is missing, the next exchange tries again.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h) rControl.SubclassWindow(h);
}

// Saving checks the length; loading sets the limit in the control itself, which it takes from
// m_idLastControl, so the field's DDX_ call must come directly before.
void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars) {
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            char n[32];
            std::snprintf(n, sizeof n, "%d", nChars);
            AfxMessageBox(AfxFormatString1(AFX_IDP_PARSE_STRING_SIZE, n), MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    } else if (pDX->m_idLastControl) {
        if (CWnd* c = CWnd::FromHandle(pDX->m_idLastControl)) {
            if (qobject_cast<QLineEdit*>(c->GetWidget()) || qobject_cast<QPlainTextEdit*>(c->GetWidget()))
                static_cast<CEdit*>(c)->LimitText(nChars);
            else if (qobject_cast<QComboBox*>(c->GetWidget()))
                static_cast<CComboBox*>(c)->LimitText(nChars);
        }
    }
}

// Like the other range checks it does nothing on loading, so a starting value outside the range is
// still shown. The casts make the bounds match "%u".
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailMinMax(pDX, "%u", (unsigned)minVal, (unsigned)maxVal, AFX_IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailMinMax(pDX, "%d", (int)minVal, (int)maxVal, AFX_IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailMinMax(pDX, "%d", minVal, maxVal, AFX_IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailMinMax(pDX, "%u", minVal, maxVal, AFX_IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailMinMax(pDX, "%ld", minVal, maxVal, AFX_IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD const& value, DWORD minVal, DWORD maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailMinMax(pDX, "%u", minVal, maxVal, AFX_IDP_PARSE_INT_RANGE);
}
// FLT_DIG keeps the widened bounds readable: a maximum of 0.1f is reported as 0.1.
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailMinMaxReal(pDX, FLT_DIG, minVal, maxVal);
}
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailMinMaxReal(pDX, DBL_DIG, minVal, maxVal);
}
