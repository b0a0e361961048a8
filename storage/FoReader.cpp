// From the XSL-FO element tree of a print file to the sheet's node tree.
#include "model/sheet/EditPrint.h"
#include "storage/PrintStorage.h"

void CPrintStorage::ReadFoNode(CQMXMLNode*, CEditNode*) {}
void CPrintStorage::ReadFoInline(CQMXMLNode*, CEditNode*) {}
void CPrintStorage::ReadFoTable(CQMXMLNode*, CEditTable*) {}
void CPrintStorage::ReadFoRuby(CQMXMLNode*, CEditRuby*) {}
void CPrintStorage::ReadFoKanbun(CQMXMLNode*, CEditKan*) {}
void CPrintStorage::ReadFoKanbunPart(CQMXMLNode*, CEditContainer*) {}
