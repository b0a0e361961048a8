// The figure editor's private clipboard format and its archive of figures.
#pragma once
#include "platform/afx/List.h"
#include "platform/win/GlobalMemory.h"

#include <cstddef>
#include <vector>

class CDrawObj;
class CGorvanDoc;

constexpr char kGorvanClipboardFormatName[] = "Gorvan Object";

// The format's number, registered by name when the program starts.
UINT GorvanClipboardFormat();
// A count (16 bits, or 0xFFFF and 32 bits from 65535 on), then each figure as a tagged object.
HGLOBAL WriteFigureArchive(const CObList& figures);
// The figures of such an archive, made in the document, or FALSE and none (the failure reported)
// when the data holds anything but plain figures and free polygons, or less than its count.
BOOL ReadFigureArchive(const BYTE* pData, size_t nSize, CGorvanDoc* pDoc, std::vector<CDrawObj*>* pFigures);
