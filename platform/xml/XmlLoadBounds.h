#pragma once
#include "platform/win/WinTypes.h"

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
