// Small pieces the print-file save and the document forms share.
#pragma once

#include "model/core/StringW.h"
#include "platform/afx/String.h"
#include "platform/xml/XmlDom.h"
#include "storage/StorageContext.h"

// Runs a step of a writer; true when it ended normally, false when it threw (the class
// library's exceptions are freed).
template <class F> bool TrapFailures(F step) {
    try {
        step();
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return false;
}

// "<kind> Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s" to the sink.
void ShowXmlParseError(CStorageContext& storage, const WCHAR* kind, const IXMLDOMParseErrorPtr& error);
// A new document with asynchronous loading off; null when none can be made.
IXMLDOMDocument2Ptr CreateXmlDocument();
// loadXML of the text, a leading U+FEFF skipped.
BOOL LoadXmlWithBom(const IXMLDOMDocument2Ptr& dom, const CStringW& text);

// The exports' temporary file for a formula ("QMI", ".QMI") or kunten ("QMH", ".QMH") document:
// a unique "<prefix>XXXX.TMP" made in the temporary folder ($TMPDIR, else /tmp) and deleted at
// once, its file name upper-cased and ".TMP" turned into the extension. The folder keeps its
// case, which a case-sensitive file system needs. FALSE when no file can be made there.
BOOL MakeDocumentFormTempPath(const char* prefix, const char* extension, CString* pPath);

// The containers whose children the element walk and the exports write: sentences, floats,
// cells, name fields, gai, ruby texts and bases, kasen, cyukai, kunten and okurigana.
bool IsWrittenContainer(DWORD type);
