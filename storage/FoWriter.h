// From the XSL-FO element tree of one block container to DOM nodes. The print-file form fills
// a template's fo:block-container with the XSL-FO and the part's data element with the items
// it selects (sp, img, math, object, dno, no, hai, cyukai, kasen). The formula and kunten
// document forms write the content straight into the XSL-FO and have no data half.
//
// Every operation returns FALSE when a DOM call or the element tree failed; what it appended
// before the failure stays in the DOM, and the callers fail the whole file then.
#pragma once

#include "model/core/FormatAttr.h"
#include "model/core/StringW.h"
#include "platform/xml/XmlDom.h"

class CQMXMLNode;

// Print-file form.
BOOL WriteFoContainer(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                      const CStringW& path, CWriteContext* pCtx);
BOOL WriteFoSpacing(CQMXMLNode* pNode, const IXMLDOMElementPtr& fo);
BOOL WriteFoBlock(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                  const CStringW& path, CWriteContext* pCtx);
BOOL WriteFoFloats(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                   const CStringW& path, CWriteContext* pCtx);
BOOL WriteFoInlineContainer(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                            const CStringW& path, CWriteContext* pCtx);
BOOL WriteFoTable(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                  const CStringW& path, CWriteContext* pCtx);
BOOL WriteFoInline(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                   const CStringW& path, CWriteContext* pCtx);
BOOL WriteFoExternalGraphic(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                            const CStringW& path, CWriteContext* pCtx);
BOOL WriteFoForeignObject(CQMXMLNode* pNode, const IXMLDOMElementPtr& data, const IXMLDOMElementPtr& fo,
                          const CStringW& path, CWriteContext* pCtx);

// Formula document form (.qmi) and kunten document form (.qmh): the same entry without a data
// element. The kunten form leaves fo:instream-foreign-object children of blocks out.
BOOL WriteMathFoContainer(CQMXMLNode* pNode, const IXMLDOMElementPtr& fo, const CStringW& path,
                          CWriteContext* pCtx);
BOOL WriteKanbunFoContainer(CQMXMLNode* pNode, const IXMLDOMElementPtr& fo, const CStringW& path,
                            CWriteContext* pCtx);
// The formula editor's own documents: the formula form without the "converted" mark, which
// only the sheet editor's sized containers carry.
BOOL WriteFormulaFoContainer(CQMXMLNode* pNode, const IXMLDOMElementPtr& fo, const CStringW& path,
                             CWriteContext* pCtx);

// Joins a relative data path and an item reference: the item alone for an empty path.
CStringW JoinDataPath(const CStringW& path, const CStringW& item);
