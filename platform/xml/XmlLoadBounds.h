#pragma once
#include "platform/win/WinTypes.h"
#include "platform/xml/XmlDom.h"

#include <cstddef>

// Bounds of what one document may make. A file (or text) larger than `fileBytes` is refused by
// load (and loadXML) before it is read: parseError gives `kXmlFileTooLarge`. While a
// CXmlLoadBound lives, the XML libraries may hold at most `memoryBytes` more than they held when
// it began; past that their allocations fail, and so does what was under way.
const LONG kXmlFileTooLarge = (LONG)0x800700DF; // the Windows code of a file past its size limit
struct XmlLoadLimits {
    size_t fileBytes = (size_t)256 << 20;
    size_t memoryBytes = (size_t)2 << 30;
};
XmlLoadLimits GetXmlLoadLimits();
void SetXmlLoadLimits(const XmlLoadLimits& limits);

// The memory bound of one whole load (parse, copies, transformation, result). Loads do not nest;
// an inner bound leaves the outer one in force.
class CXmlLoadBound {
public:
    CXmlLoadBound();
    ~CXmlLoadBound();
    CXmlLoadBound(const CXmlLoadBound&) = delete;
    CXmlLoadBound& operator=(const CXmlLoadBound&) = delete;
    // Whether an allocation was refused while this bound was in force.
    bool Exceeded() const;

private:
    bool m_bOuter;
};

// While one lives, the load and transformation limits in force on its thread are the given ones,
// whatever is set meanwhile: a load beside the main thread keeps the limits it began with. Made
// and ended on the same thread.
class CPinnedXmlLimits {
public:
    CPinnedXmlLimits(const XmlLoadLimits& load, const XsltLimits& xslt);
    ~CPinnedXmlLimits();
    CPinnedXmlLimits(const CPinnedXmlLimits&) = delete;
    CPinnedXmlLimits& operator=(const CPinnedXmlLimits&) = delete;
    // Whether these are the limits set now.
    static bool AreSet(const XmlLoadLimits& load, const XsltLimits& xslt);

private:
    XmlLoadLimits m_load;
    XsltLimits m_xslt;
};

// Initialises libxml2 and libxslt and installs this thread's handlers; on the main thread
// before any other thread uses the libraries.
void PrepareXmlLibraries();
