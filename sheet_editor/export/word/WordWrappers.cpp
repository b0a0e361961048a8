/*
 * Carries out each wrapper member as one late-bound automation call. A call gives the member's
 * name, its kind (property get, property put or method), the type of the result and a string of
 * parameter codes, followed by the arguments themselves. Small helpers cover the common shapes;
 * members with several arguments or an unusual result spell the call out. The fixed-identifier
 * members skip the name and go straight to InvokeHelper. The wrappers keep nothing between calls,
 * so any order of calls that matters is Word's own.
 */
#include "sheet_editor/export/word/WordWrappers.h"

#include "sheet_editor/export/automation/AutomationCall.h"

namespace {

// The VTS_ macros are string literals with one code per parameter, and literals written side by
// side join into one list. That list must match the arguments after it in number, order and type,
// because the compiler does not check them.
const BYTE* Params(const char* kinds) {
    return reinterpret_cast<const BYTE*>(kinds);
}

// Reads a property that is itself an object. The result starts as null, so a call that returns
// without filling it gives null and not a stray pointer.
LPDISPATCH GetObject(COleDispatchDriver& d, const WCHAR* name) {
    LPDISPATCH result = nullptr;
    InvokeByName(d, name, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, Params(VTS_NONE));
    return result;
}

// VT_I4 stores exactly 32 bits, so the receiving variable is a LONG; a plain long is wider on some
// platforms and would be filled only in part.
long GetLong(COleDispatchDriver& d, const WCHAR* name) {
    LONG result = 0;
    InvokeByName(d, name, DISPATCH_PROPERTYGET, VT_I4, &result, Params(VTS_NONE));
    return result;
}

// The cast gives the argument the 32-bit width that VTS_I4 stands for, whatever the size of long.
void PutLong(COleDispatchDriver& d, const WCHAR* name, long value) {
    InvokeByName(d, name, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, Params(VTS_I4), (LONG)value);
}

void PutFloat(COleDispatchDriver& d, const WCHAR* name, float value) {
    InvokeByName(d, name, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, Params(VTS_R4), (double)value);
}

// VTS_BOOL stands for a plain BOOL in the argument list, not a VARIANT_BOOL, so the value goes in
// unconverted.
void PutBool(COleDispatchDriver& d, const WCHAR* name, BOOL value) {
    InvokeByName(d, name, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, Params(VTS_BOOL), value);
}

// For methods without arguments whose result, if any, is dropped: VT_EMPTY goes with the null
// result pointer.
void Call(COleDispatchDriver& d, const WCHAR* name) {
    InvokeByName(d, name, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_NONE));
}

// Sets a real-valued property by identifier. An identifier means something only on its own kind of
// object, so a number meant for rows must not be sent to a table.
void PutFixedFloat(COleDispatchDriver& d, DISPID id, float value) {
    d.InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, Params(VTS_R4), (double)value);
}

// The whole-number counterpart; the type sent is chosen by the helper, not by the identifier.
void PutFixedLong(COleDispatchDriver& d, DISPID id, long value) {
    d.InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, Params(VTS_I4), (LONG)value);
}

} // namespace

// All three arguments are always passed. A caller content with Word's defaults hands in
// missing-argument variants, as ExportWordDocument does.
void CWordApplication::Quit(VARIANT* SaveChanges, VARIANT* OriginalFormat, VARIANT* RouteDocument) {
    InvokeByName(*this, u"Quit", DISPATCH_METHOD, VT_EMPTY, nullptr,
                 Params(VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT), SaveChanges, OriginalFormat, RouteDocument);
}

LPDISPATCH CWordApplication::GetDocuments() {
    return GetObject(*this, u"Documents");
}

void CWordApplication::SetVisible(BOOL bNewValue) {
    PutBool(*this, u"Visible", bNewValue);
}

// Takes Word's numeric constant as it is; ExportWordDocument sends it after making the window
// visible.
void CWordApplication::SetWindowState(long nNewValue) {
    PutLong(*this, u"WindowState", nNewValue);
}

// With both arguments missing, Word bases the new document on its default template.
LPDISPATCH CWordDocuments::Add(VARIANT* Template, VARIANT* NewTemplate) {
    LPDISPATCH result = nullptr;
    InvokeByName(*this, u"Add", DISPATCH_METHOD, VT_DISPATCH, &result, Params(VTS_PVARIANT VTS_PVARIANT),
                 Template, NewTemplate);
    return result;
}

// The arguments are positional: eleven codes for eleven pointers, in this order.
// ExportWordDocument fills only the file name. There is no result, so a failed save shows itself
// only as an exception.
void CWordDocument::SaveAs(VARIANT* FileName, VARIANT* FileFormat, VARIANT* LockComments, VARIANT* Password,
                           VARIANT* AddToRecentFiles, VARIANT* WritePassword, VARIANT* ReadOnlyRecommended,
                           VARIANT* EmbedTrueTypeFonts, VARIANT* SaveNativePictureFormat,
                           VARIANT* SaveFormsData, VARIANT* SaveAsAOCELetter) {
    InvokeByName(*this, u"SaveAs", DISPATCH_METHOD, VT_EMPTY, nullptr,
                 Params(VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT
                            VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT),
                 FileName, FileFormat, LockComments, Password, AddToRecentFiles, WritePassword,
                 ReadOnlyRecommended, EmbedTrueTypeFonts, SaveNativePictureFormat, SaveFormsData,
                 SaveAsAOCELetter);
}

// A method with arguments here, unlike the Range properties of the selection, table and cell, so
// GetObject does not fit.
LPDISPATCH CWordDocument::Range(VARIANT* Start, VARIANT* End) {
    LPDISPATCH result = nullptr;
    InvokeByName(*this, u"Range", DISPATCH_METHOD, VT_DISPATCH, &result, Params(VTS_PVARIANT VTS_PVARIANT),
                 Start, End);
    return result;
}

LPDISPATCH CWordDocument::GetTables() {
    return GetObject(*this, u"Tables");
}

LPDISPATCH CWordDocument::GetPageSetup() {
    return GetObject(*this, u"PageSetup");
}

LPDISPATCH CWordDocument::GetActiveWindow() {
    return GetObject(*this, u"ActiveWindow");
}

LPDISPATCH CWordDocument::GetInlineShapes() {
    return GetObject(*this, u"InlineShapes");
}

LPDISPATCH CWordWindow::GetActivePane() {
    return GetObject(*this, u"ActivePane");
}

LPDISPATCH CWordPane::GetSelection() {
    return GetObject(*this, u"Selection");
}

// The result is the number of units really moved, 0 when nothing moved, which lets a caller notice
// the edge of the document.
long CWordSelection::Move(VARIANT* Unit, VARIANT* Count) {
    LONG result = 0;
    InvokeByName(*this, u"Move", DISPATCH_METHOD, VT_I4, &result, Params(VTS_PVARIANT VTS_PVARIANT), Unit,
                 Count);
    return result;
}

// Shifts only the start of the selection; its end stays, so the selection grows or shrinks.
long CWordSelection::MoveStart(VARIANT* Unit, VARIANT* Count) {
    LONG result = 0;
    InvokeByName(*this, u"MoveStart", DISPATCH_METHOD, VT_I4, &result, Params(VTS_PVARIANT VTS_PVARIANT),
                 Unit, Count);
    return result;
}

// Extend decides whether the selection grows to the new place or collapses and moves there.
long CWordSelection::MoveRight(VARIANT* Unit, VARIANT* Count, VARIANT* Extend) {
    LONG result = 0;
    InvokeByName(*this, u"MoveRight", DISPATCH_METHOD, VT_I4, &result,
                 Params(VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT), Unit, Count, Extend);
    return result;
}

// Moves the selection and also returns a range for the target. A caller interested only in the
// move still has that object to release.
LPDISPATCH CWordSelection::GoTo(VARIANT* What, VARIANT* Which, VARIANT* Count, VARIANT* Name) {
    LPDISPATCH result = nullptr;
    InvokeByName(*this, u"GoTo", DISPATCH_METHOD, VT_DISPATCH, &result,
                 Params(VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT), What, Which, Count, Name);
    return result;
}

void CWordSelection::InsertBreak(VARIANT* Type) {
    InvokeByName(*this, u"InsertBreak", DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_PVARIANT), Type);
}

// Inserts whatever the clipboard holds at this moment, so the content must be placed there just
// before.
void CWordSelection::Paste() {
    Call(*this, u"Paste");
}

// VTS_WBSTR takes the wide string, so the text is not narrowed to a code page on its way to Word.
void CWordSelection::TypeText(const WCHAR* Text) {
    InvokeByName(*this, u"TypeText", DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_WBSTR), Text);
}

void CWordSelection::TypeParagraph() {
    Call(*this, u"TypeParagraph");
}

// Like the key: deletes the selection if there is one, otherwise the character before the
// insertion point.
void CWordSelection::TypeBackspace() {
    Call(*this, u"TypeBackspace");
}

// Meaningful only while the selection is inside a table.
void CWordSelection::SelectColumn() {
    Call(*this, u"SelectColumn");
}

LPDISPATCH CWordSelection::GetFont() {
    return GetObject(*this, u"Font");
}

LPDISPATCH CWordSelection::GetParagraphFormat() {
    return GetObject(*this, u"ParagraphFormat");
}

LPDISPATCH CWordSelection::GetColumns() {
    return GetObject(*this, u"Columns");
}

LPDISPATCH CWordSelection::GetRange() {
    return GetObject(*this, u"Range");
}

LPDISPATCH CWordSelection::GetInlineShapes() {
    return GetObject(*this, u"InlineShapes");
}

// A property read that takes an argument, which the get helpers do not allow for. The result is
// initialised first, so it can be cleared even if the call leaves it empty; the type inside it
// depends on what was asked.
VARIANT CWordSelection::GetInformation(long Type) {
    VARIANT result;
    VariantInit(&result);
    InvokeByName(*this, u"Information", DISPATCH_PROPERTYGET, VT_VARIANT, &result, Params(VTS_I4),
                 (LONG)Type);
    return result;
}

// Turns the direction of the selected text. The page setup has a property of the same name for the
// paper.
void CWordSelection::SetOrientation(long nNewValue) {
    PutLong(*this, u"Orientation", nNewValue);
}

void CWordRange::Select() {
    Call(*this, u"Select");
}

// Mixes string kinds: the reading goes in wide and the font name narrow, with three 32-bit numbers
// between them. Swapping the first and last codes would make one string be read with the wrong
// character width.
void CWordRange::PhoneticGuide(const WCHAR* Text, long Alignment, long Raise, long FontSize,
                               const char* FontName) {
    InvokeByName(*this, u"PhoneticGuide", DISPATCH_METHOD, VT_EMPTY, nullptr,
                 Params(VTS_WBSTR VTS_I4 VTS_I4 VTS_I4 VTS_BSTR), Text, (LONG)Alignment, (LONG)Raise,
                 (LONG)FontSize, FontName);
}

LPDISPATCH CWordRange::GetParagraphFormat() {
    return GetObject(*this, u"ParagraphFormat");
}

// The paragraph settings taken as long are Word's own enumeration values, passed on unchecked.
void CWordParagraphFormat::SetAlignment(long nNewValue) {
    PutLong(*this, u"Alignment", nNewValue);
}

void CWordParagraphFormat::SetLineSpacingRule(long nNewValue) {
    PutLong(*this, u"LineSpacingRule", nNewValue);
}

void CWordParagraphFormat::SetBaseLineAlignment(long nNewValue) {
    PutLong(*this, u"BaseLineAlignment", nNewValue);
}

// Word measures in points, 72 to the inch, and nothing is converted here: an indent of 10 mm must
// arrive as about 28.35.
void CWordParagraphFormat::SetRightIndent(float newValue) {
    PutFloat(*this, u"RightIndent", newValue);
}

void CWordParagraphFormat::SetLeftIndent(float newValue) {
    PutFloat(*this, u"LeftIndent", newValue);
}

// The line spacing rule decides how Word applies this value, so the two settings belong together.
void CWordParagraphFormat::SetLineSpacing(float newValue) {
    PutFloat(*this, u"LineSpacing", newValue);
}

LPDISPATCH CWordFont::GetBorders() {
    return GetObject(*this, u"Borders");
}

LPDISPATCH CWordFont::GetShading() {
    return GetObject(*this, u"Shading");
}

// Word keeps this as a number and not a boolean, because a mixed selection needs a third state;
// hence the 32-bit code. Italic and the other font switches follow the same pattern.
void CWordFont::SetBold(long nNewValue) {
    PutLong(*this, u"Bold", nNewValue);
}

void CWordFont::SetItalic(long nNewValue) {
    PutLong(*this, u"Italic", nNewValue);
}

void CWordFont::SetStrikeThrough(long nNewValue) {
    PutLong(*this, u"StrikeThrough", nNewValue);
}

void CWordFont::SetColorIndex(long nNewValue) {
    PutLong(*this, u"ColorIndex", nNewValue);
}

// Word treats subscript and superscript as exclusive: turning one on turns the other off.
void CWordFont::SetSubscript(long nNewValue) {
    PutLong(*this, u"Subscript", nNewValue);
}

void CWordFont::SetSuperscript(long nNewValue) {
    PutLong(*this, u"Superscript", nNewValue);
}

void CWordFont::SetUnderline(long nNewValue) {
    PutLong(*this, u"Underline", nNewValue);
}

// A percentage of the normal character width, so 100 leaves the characters unscaled.
void CWordFont::SetScaling(long nNewValue) {
    PutLong(*this, u"Scaling", nNewValue);
}

// A float because Word allows half points, such as 10.5.
void CWordFont::SetSize(float newValue) {
    PutFloat(*this, u"Size", newValue);
}

// The name is a narrow string sent under VTS_BSTR, unlike the wide text of TypeText.
void CWordFont::SetName(const char* lpszNewValue) {
    InvokeByName(*this, u"Name", DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, Params(VTS_BSTR), lpszNewValue);
}

// The index is one of Word's border constants, not a position: they are negative, with -1 for the
// top edge.
LPDISPATCH CWordBorders::Item(long Index) {
    LPDISPATCH result = nullptr;
    InvokeByName(*this, u"Item", DISPATCH_METHOD, VT_DISPATCH, &result, Params(VTS_I4), (LONG)Index);
    return result;
}

void CWordBorder::SetLineStyle(long nNewValue) {
    PutLong(*this, u"LineStyle", nNewValue);
}

void CWordShading::SetBackgroundPatternColorIndex(long nNewValue) {
    PutLong(*this, u"BackgroundPatternColorIndex", nNewValue);
}

void CWordShading::SetTexture(long nNewValue) {
    PutLong(*this, u"Texture", nNewValue);
}

LPDISPATCH CWordPageSetup::GetLineNumbering() {
    return GetObject(*this, u"LineNumbering");
}

LPDISPATCH CWordPageSetup::GetTextColumns() {
    return GetObject(*this, u"TextColumns");
}

// The margins, gutter, page size and header and footer distances are all in points.
void CWordPageSetup::SetTopMargin(float newValue) {
    PutFloat(*this, u"TopMargin", newValue);
}

void CWordPageSetup::SetBottomMargin(float newValue) {
    PutFloat(*this, u"BottomMargin", newValue);
}

void CWordPageSetup::SetLeftMargin(float newValue) {
    PutFloat(*this, u"LeftMargin", newValue);
}

void CWordPageSetup::SetRightMargin(float newValue) {
    PutFloat(*this, u"RightMargin", newValue);
}

void CWordPageSetup::SetGutter(float newValue) {
    PutFloat(*this, u"Gutter", newValue);
}

// A4 paper, 210 mm wide, comes to about 595.3 points.
void CWordPageSetup::SetPageWidth(float newValue) {
    PutFloat(*this, u"PageWidth", newValue);
}

void CWordPageSetup::SetPageHeight(float newValue) {
    PutFloat(*this, u"PageHeight", newValue);
}

void CWordPageSetup::SetHeaderDistance(float newValue) {
    PutFloat(*this, u"HeaderDistance", newValue);
}

void CWordPageSetup::SetFooterDistance(float newValue) {
    PutFloat(*this, u"FooterDistance", newValue);
}

// Word exchanges page width and height when the orientation changes, so a size set before this
// call may not stay as given.
void CWordPageSetup::SetOrientation(long nNewValue) {
    PutLong(*this, u"Orientation", nNewValue);
}

void CWordPageSetup::SetFirstPageTray(long nNewValue) {
    PutLong(*this, u"FirstPageTray", nNewValue);
}

void CWordPageSetup::SetOtherPagesTray(long nNewValue) {
    PutLong(*this, u"OtherPagesTray", nNewValue);
}

void CWordPageSetup::SetVerticalAlignment(long nNewValue) {
    PutLong(*this, u"VerticalAlignment", nNewValue);
}

void CWordPageSetup::SetMirrorMargins(long nNewValue) {
    PutLong(*this, u"MirrorMargins", nNewValue);
}

void CWordPageSetup::SetSectionStart(long nNewValue) {
    PutLong(*this, u"SectionStart", nNewValue);
}

void CWordPageSetup::SetOddAndEvenPagesHeaderFooter(long nNewValue) {
    PutLong(*this, u"OddAndEvenPagesHeaderFooter", nNewValue);
}

void CWordPageSetup::SetDifferentFirstPageHeaderFooter(long nNewValue) {
    PutLong(*this, u"DifferentFirstPageHeaderFooter", nNewValue);
}

void CWordPageSetup::SetSuppressEndnotes(long nNewValue) {
    PutLong(*this, u"SuppressEndnotes", nNewValue);
}

// The one page setup member here sent as a boolean; the other switches go as 32-bit numbers.
void CWordPageSetup::SetTwoPagesOnOne(BOOL bNewValue) {
    PutBool(*this, u"TwoPagesOnOne", bNewValue);
}

void CWordPageSetup::SetFixedMember(DISPID dispid, long nNewValue) {
    PutFixedLong(*this, dispid, nNewValue);
}

void CWordLineNumbering::SetActive(long nNewValue) {
    PutLong(*this, u"Active", nNewValue);
}

// In Word this is a method in spite of its name, so it is invoked as one and not as a property
// put.
void CWordTextColumns::SetCount(long NumColumns) {
    InvokeByName(*this, u"SetCount", DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_I4), (LONG)NumColumns);
}

// The range is lent for the call: the wrapper does not release it, and the caller still has to.
LPDISPATCH CWordTables::Add(LPDISPATCH Range, long NumRows, long NumColumns) {
    LPDISPATCH result = nullptr;
    InvokeByName(*this, u"Add", DISPATCH_METHOD, VT_DISPATCH, &result, Params(VTS_DISPATCH VTS_I4 VTS_I4),
                 Range, (LONG)NumRows, (LONG)NumColumns);
    return result;
}

// Rows and columns count from 1, so the top left cell is (1, 1).
LPDISPATCH CWordTable::Cell(long Row, long Column) {
    LPDISPATCH result = nullptr;
    InvokeByName(*this, u"Cell", DISPATCH_METHOD, VT_DISPATCH, &result, Params(VTS_I4 VTS_I4), (LONG)Row,
                 (LONG)Column);
    return result;
}

void CWordTable::AutoFitBehavior(long Behavior) {
    InvokeByName(*this, u"AutoFitBehavior", DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_I4),
                 (LONG)Behavior);
}

void CWordTable::Select() {
    Call(*this, u"Select");
}

LPDISPATCH CWordTable::GetRows() {
    return GetObject(*this, u"Rows");
}

LPDISPATCH CWordTable::GetColumns() {
    return GetObject(*this, u"Columns");
}

LPDISPATCH CWordTable::GetRange() {
    return GetObject(*this, u"Range");
}

// Sends a 4-byte real even when the value is 0.
void CWordTable::SetFixedMember(DISPID dispid, float newValue) {
    PutFixedFloat(*this, dispid, newValue);
}

// Counts from 1; the last valid index is GetCount().
LPDISPATCH CWordRows::Item(long Index) {
    LPDISPATCH result = nullptr;
    InvokeByName(*this, u"Item", DISPATCH_METHOD, VT_DISPATCH, &result, Params(VTS_I4), (LONG)Index);
    return result;
}

long CWordRows::GetCount() {
    return GetLong(*this, u"Count");
}

void CWordRows::SetFixedMember(DISPID dispid, float newValue) {
    PutFixedFloat(*this, dispid, newValue);
}

void CWordRow::SetHeight(float newValue) {
    PutFloat(*this, u"Height", newValue);
}

long CWordColumns::GetCount() {
    return GetLong(*this, u"Count");
}

// The argument's type picks the overload and with it the type Word receives. An int literal such
// as 0 fits both equally and does not compile, so callers must write 0L or 0.0f.
void CWordColumns::SetFixedMember(DISPID dispid, long nNewValue) {
    PutFixedLong(*this, dispid, nNewValue);
}

void CWordColumns::SetFixedMember(DISPID dispid, float newValue) {
    PutFixedFloat(*this, dispid, newValue);
}

LPDISPATCH CWordCell::GetRange() {
    return GetObject(*this, u"Range");
}

// Counts from 1 within the collection it was taken from, so the same index may name another shape
// in a selection than in the document.
LPDISPATCH CWordInlineShapes::Item(long Index) {
    LPDISPATCH result = nullptr;
    InvokeByName(*this, u"Item", DISPATCH_METHOD, VT_DISPATCH, &result, Params(VTS_I4), (LONG)Index);
    return result;
}

// Eight positional arguments, with missing-argument variants for those left out. The new shape is
// returned, so a caller can wrap it in CWordInlineShape and size it.
LPDISPATCH CWordInlineShapes::AddOLEObject(VARIANT* ClassType, VARIANT* FileName, VARIANT* LinkToFile,
                                           VARIANT* DisplayAsIcon, VARIANT* IconFileName, VARIANT* IconIndex,
                                           VARIANT* IconLabel, VARIANT* Range) {
    LPDISPATCH result = nullptr;
    InvokeByName(*this, u"AddOLEObject", DISPATCH_METHOD, VT_DISPATCH, &result,
                 Params(VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT
                            VTS_PVARIANT VTS_PVARIANT),
                 ClassType, FileName, LinkToFile, DisplayAsIcon, IconFileName, IconIndex, IconLabel, Range);
    return result;
}

long CWordInlineShapes::GetCount() {
    return GetLong(*this, u"Count");
}

// In points, like the width.
void CWordInlineShape::SetHeight(float newValue) {
    PutFloat(*this, u"Height", newValue);
}

void CWordInlineShape::SetWidth(float newValue) {
    PutFloat(*this, u"Width", newValue);
}
