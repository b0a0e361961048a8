// The built-in XML templates of the sheet editor (resource type "XML"): new sheets, the FO
// skeleton for old stylesheets and the save skeletons. Each is UTF-16 text with a byte-order
// mark, compiled into the library from resources/templates.
#pragma once

#include "model/core/StringW.h"

enum {
    IDR_XML_NEW_SHEET = 290,
    IDR_XML_FO_SKELETON = 291,
    IDR_XML_SAVE_SKELETON = 292,
    IDR_XML_NEW_SHEET_VERTICAL = 371,
    IDR_XML_SAVE_SKELETON_VERTICAL = 372,
};

struct CTemplateResource {
    int id;
    const unsigned char* data;
    unsigned size;
};
// Ends with an entry of id 0.
extern const CTemplateResource kTemplateResources[];

// The text of the template with the id, byte-order mark included; FALSE (text emptied) when
// there is none or its bytes are not UTF-16 with a little-endian mark.
BOOL LoadXmlResource(int id, CStringW* pText);
