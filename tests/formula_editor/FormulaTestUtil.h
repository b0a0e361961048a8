// Formula documents for the tests: native data written as the sheet editor writes it, and a
// document loaded from bytes.
#pragma once
#include <gtest/gtest.h>

#include "formula_editor/document/NessikDoc.h"
#include "platform/afx/MemFile.h"

#include <cstdlib>
#include <string>

// A formula document text around the given block-container attributes and content (cp932).
inline std::string FormulaText(const std::string& containerAttrs, const std::string& content,
                               const std::string& rootAttrs = "") {
    return "<?xml version='1.0' encoding='Shift-JIS'?><fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format' "
           "version='1.0'" +
           rootAttrs + "><fo:block-container" + containerAttrs + ">" + content +
           "</fo:block-container></fo:root>";
}

inline std::string MathBlock(const std::string& mathContent) {
    return "<fo:block><fo:instream-foreign-object><math xmlns='http://www.w3.org/1998/Math/MathML'>" +
           mathContent + "</math></fo:instream-foreign-object></fo:block>";
}

// Loads the bytes as the session does; FALSE with the exception's text when the load refused.
inline BOOL LoadBytes(CNessikDoc& doc, const std::string& bytes, std::string* why = nullptr) {
    doc.DeleteContents();
    CMemFile file((BYTE*)bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    try {
        doc.GetEmbeddedItem()->Serialize(ar);
        return TRUE;
    } catch (CException* e) {
        char text[1024] = "";
        e->GetErrorMessage(text, sizeof text);
        e->Delete();
        if (why) *why = text;
        return FALSE;
    }
}

// The native data as the session stores it, after asking for the extent unless told not to;
// empty when the store throws.
inline std::string StoreBytes(CNessikDoc& doc, bool* failed = nullptr, bool askExtent = true) {
    CSize size;
    if (askExtent) doc.GetEmbeddedItem()->OnGetExtent(DVASPECT_CONTENT, size);
    CMemFile file;
    try {
        CArchive ar(&file, CArchive::store);
        doc.GetEmbeddedItem()->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        if (failed) *failed = true;
        return std::string();
    }
    const UINT n = (UINT)file.GetLength();
    BYTE* bits = file.Detach();
    std::string out((const char*)bits, n);
    std::free(bits);
    if (failed) *failed = false;
    return out;
}
