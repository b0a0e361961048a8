// From print XML to the sheet: the DOM, the header elements, the stylesheet and its
// transformation, and the completion of the sheet after the FO reader.
#include "model/sheet/EditPrint.h"
#include "storage/PrintStorage.h"

BOOL CPrintStorage::LoadTemplate(CEditPrint*, BOOL) {
    return FALSE;
}

BOOL CPrintStorage::LoadXml(CEditPrint*, const char*) {
    return FALSE;
}

BOOL CPrintStorage::LoadXmlText(CEditPrint*, const CStringW&) {
    return FALSE;
}

BOOL CPrintStorage::TransformToFo(CEditPrint*, const IXMLDOMDocument2Ptr&) {
    return FALSE;
}

CQMXMLNode* CreateFoElementTree(const IXMLDOMNodePtr&) {
    return nullptr;
}

void ReadFoDomTree(CQMXMLNode*, const IXMLDOMNodePtr&) {}
