/*
 * Finds a built-in template by scanning the table up to its id-0 entry and joins its byte pairs
 * into UTF-16 text.
 */
#include "storage/TemplateResources.h"

BOOL LoadXmlResource(int id, CStringW* pText) {
    if (!pText) return FALSE;
    pText->Empty();
    for (const CTemplateResource* r = kTemplateResources; r->id != 0; ++r) {
        if (r->id != id) continue;
        if (r->size < 2 || r->size % 2 != 0 || r->data[0] != 0xFF || r->data[1] != 0xFE) return FALSE;
        std::u16string text;
        text.reserve(r->size / 2);
        // The low byte comes first: 0x41, 0x00 gives 0x0041, "A".
        for (unsigned i = 0; i + 1 < r->size; i += 2) text += (char16_t)(r->data[i] | (r->data[i + 1] << 8));
        *pText = CStringW(text.data(), (int)text.size());
        return TRUE;
    }
    return FALSE;
}
