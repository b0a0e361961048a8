// Class identifiers, aspects, verbs, close options, notifications and result codes of embedding.
#pragma once
#include "platform/afx/String.h"
#include "platform/win/ComError.h"
#include "platform/win/Guid.h"

#include <cstring>

typedef LONG SCODE;

extern const CLSID CLSID_NULL;

// "{88A50C3E-FCBB-4F5D-8784-27AC55F201ED}", braces required, any case.
HRESULT CLSIDFromString(LPCSTR text, CLSID* clsid);
// The braced form in upper case.
CString StringFromCLSID(REFCLSID clsid);

enum DVASPECT { DVASPECT_CONTENT = 1, DVASPECT_THUMBNAIL = 2, DVASPECT_ICON = 4, DVASPECT_DOCPRINT = 8 };

enum OLERENDER { OLERENDER_NONE = 0, OLERENDER_DRAW = 1, OLERENDER_FORMAT = 2, OLERENDER_ASIS = 3 };

typedef WORD CLIPFORMAT;
struct FORMATETC;
typedef FORMATETC* LPFORMATETC;

#define OLEIVERB_PRIMARY (0L)
#define OLEIVERB_SHOW (-1L)
#define OLEIVERB_OPEN (-2L)
#define OLEIVERB_HIDE (-3L)

enum OLECLOSE { OLECLOSE_SAVEIFDIRTY = 0, OLECLOSE_NOSAVE = 1, OLECLOSE_PROMPTSAVE = 2 };

enum OLE_NOTIFICATION {
    OLE_CHANGED = 0,
    OLE_SAVED = 1,
    OLE_CLOSED = 2,
    OLE_RENAMED = 3,
    OLE_CHANGED_STATE = 4,
    OLE_CHANGED_ASPECT = 5,
};

enum OLE_OBJTYPE { OT_UNKNOWN = 0, OT_LINK = 1, OT_EMBEDDED = 2, OT_STATIC = 3 };

#define OLEMISC_RECOMPOSEONRESIZE 0x00000001
#define OLEMISC_INSIDEOUT 0x00000080
#define OLEMISC_ACTIVATEWHENVISIBLE 0x00000100

// Why a call to a server failed (see COleClientItem::GetLastStatus).
#define OLE_E_NOTRUNNING ((SCODE)0x80040005L)
#define OLE_E_BLANK ((SCODE)0x80040007L)
#define CO_E_SERVER_EXEC_FAILURE ((SCODE)0x80080005L)
#define RPC_E_DISCONNECTED ((SCODE)0x80010108L)
#define RPC_E_SERVERFAULT ((SCODE)0x80010105L)
#define RPC_E_TIMEOUT ((SCODE)0x8001011FL)
