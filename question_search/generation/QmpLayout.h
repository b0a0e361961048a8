// The page layout of a generated sheet as the print-format manager, its reader and the formatter
// pass it around: ten page settings, part records, question layouts and big-question records,
// and the few things of the print file all three read and write the same way.
#pragma once
#include "platform/win/WidePath.h"
#include "platform/xml/XmlDom.h"

#include <array>
#include <string>
#include <vector>

// Page settings: always these ten, in this order.
enum QmpSetting {
    kSetPaper,         // 0 A4, 1 B4, 2 B5
    kSetOrientation,   // 0 portrait, 1 landscape
    kSetColumns,       // column count minus 1
    kSetMarginTop,     // mm
    kSetMarginBottom,  //
    kSetMarginLeft,    //
    kSetMarginRight,   //
    kSetLineSpacing,   // half points
    kSetLetterSpacing, // points
    kSetFieldSequence, // -1 leave the flow; 0 question order; 1 to 3 answer-sheet patterns
    kSettingCount
};
typedef std::array<int, kSettingCount> QmpPageSettings;
QmpPageSettings DefaultPageSettings();

enum { kPaperA4, kPaperB4, kPaperB5, kPaperCount };
// Portrait height and width in mm; an unknown paper is A4.
void PaperSize(int nPaper, int* pHeight, int* pWidth);

// Kinds of a question's parts and the names of their elements.
enum { kPartDai, kPartRan, kPartKai, kPartSetsu, kPartKinds };
// Null for a kind that is none of the four.
const char16_t* PartName(int nKind);
// -1 for a name that is none of the four.
int PartKind(const std::u16string& name);

// One part of one question element of the print file.
struct QmpPartRecord {
    int nBig;     // 1-based position of the dmon
    int nSmall;   // 0 the big question's own mon, n its n-th smon
    int nKind;    // kPartDai ... kPartSetsu, -1 none
    int nWidth;   // mm; 0 no width; -1 leave the sheet
    int nVisible; // 1 shown, 0 collapsed, -1 leave the sheet
};
inline QmpPartRecord EmptyPartRecord() {
    return QmpPartRecord{0, 0, 0, -1, -1};
}
// "/print/dmon[%d]/mon/%s" or "/print/dmon[%d]/smon[%d]/%s"; empty for a record of no kind.
std::u16string PartPath(const QmpPartRecord& record);

// A question element of a print file in document order: its dmon and its smon (0 for the mon).
struct QmpQuestionPosition {
    int nBig, nSmall;
};

// Six ints per chosen question, as the adapter delivers them.
struct QmpQuestionLayout {
    int nBig, nSequence;
    int nShown[kPartKinds];
};
// A big question's number and its split percentage (0 to 100; -1 no width).
struct QmpBigQuestionRecord {
    int nNumber, nSplit;
};

namespace qmp {

extern const char16_t kFoUri[];
// The print file in a fresh DOM, with XPath over the xsl and fo prefixes; null when it cannot be
// read or parsed. The path is in the system code page (UTF-8 first, cp932 otherwise).
IXMLDOMDocument2Ptr LoadDocument(const char* path);

// The leading decimal integer of a text as the C library reads one (white space, a sign,
// digits), clamped to the range of int; 0 when it has none.
int LeadingInt(const std::u16string& text);
// The leading decimal number ("2.0pt" gives 2.0) in the C numeric locale; 0 when it has none.
double LeadingNumber(const std::u16string& text);
int Clamp(int v, int lo, int hi);
std::u16string Decimal(int v);
std::u16string Ascii(const char* text);

// A part's path read as sscanf reads "/print/dmon[%d]/mon/%s" or "/print/dmon[%d]/smon[%d]/%s",
// without its buffers; the kind is -1 for a name that is no part's. False when it does not scan.
bool ScanPartPath(const std::u16string& text, QmpPartRecord* pRecord);

// The attribute's text; `fallback` when the node is no element or has no such attribute.
std::u16string AttributeOf(const IXMLDOMNodePtr& node, const char16_t* name, const std::u16string& fallback);

} // namespace qmp
