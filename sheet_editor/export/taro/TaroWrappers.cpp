/*
 * Turns C++ calls into late-bound Automation calls on three Ichitaro objects: the application, its
 * library and its option settings. Members are addressed by name, so a misspelt string shows up
 * only when the call runs. The library's methods pass pointers to their arguments, in order, to
 * Call, which builds the matching list of argument kinds and invokes the member. The VARIANT that
 * comes back belongs to the caller, which clears it with Discard or reads it with TaroResultLong.
 * The application starts the chain: GetTaroLibrary supplies the library, and the library supplies
 * the option settings.
 */
#include "sheet_editor/export/taro/TaroWrappers.h"

#include "sheet_editor/export/automation/AutomationCall.h"

#include <string>

namespace {

// The kinds of n VARIANTs by value.
std::string VariantKinds(int n) {
    // VTS_VARIANT is a string literal with one character for one argument, so repeating that
    // character n times describes n arguments; 0 gives an empty string, a call without arguments.
    return std::string((size_t)n, VTS_VARIANT[0]);
}

} // namespace

// The pointer starts as null and is filled by the property read. The export hands it straight to a
// CTaroLibrary, which makes the calls on it.
LPDISPATCH CTaroApplication::GetTaroLibrary() {
    LPDISPATCH result = nullptr;
    GetProperty(LookUpMember(*this, u"TaroLibrary"), VT_DISPATCH, &result);
    return result;
}

void CTaroApplication::SetVisible(BOOL bNewValue) {
    SetProperty(LookUpMember(*this, u"Visible"), VT_BOOL, bNewValue);
}

// VT_I4 names a 32-bit value while long can be wider, so the number is narrowed to LONG to match
// the kind it is passed under.
void CTaroApplication::SetWindowState(long nNewValue) {
    SetProperty(LookUpMember(*this, u"WindowState"), VT_I4, (LONG)nNewValue);
}

// The export passes 3 here to quit without saving, as its document has been through SaveDocument
// by then.
void CTaroApplication::Quit(const VARIANT& SaveChanges) {
    InvokeByName(*this, u"Quit", DISPATCH_METHOD, VT_EMPTY, nullptr,
                 reinterpret_cast<const BYTE*>(VTS_VARIANT), &SaveChanges);
}

// The result starts as VT_EMPTY and is returned uncleared. SwitchOffKeyAssignment reads it as a
// number, where a value that does not convert counts as 0, the same as an option that is off.
VARIANT CTaroOptionEnvironment::GetItem(const VARIANT& Key) {
    VARIANT result;
    VariantInit(&result);
    InvokeByName(*this, u"Item", DISPATCH_PROPERTYGET, VT_VARIANT, &result,
                 reinterpret_cast<const BYTE*>(VTS_VARIANT), &Key);
    return result;
}

// Automation takes the new value of an indexed property as its last argument, so Key must come
// before Value. The two adjacent literals join into one string that describes both.
void CTaroOptionEnvironment::SetItem(const VARIANT& Key, const VARIANT& Value) {
    InvokeByName(*this, u"Item", DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr,
                 reinterpret_cast<const BYTE*>(VTS_VARIANT VTS_VARIANT), &Key, &Value);
}

// Unlike the other library members this one takes a plain BOOL and wraps it here. The local
// VARIANT outlives the call, which needs only its address.
VARIANT CTaroLibrary::WarningMode(BOOL bMode) {
    const VARIANT mode = BoolArgument(bMode);
    return Call(u"WarningMode", {&mode});
}

// Shared path of the library's members. Only pointers are stored, so the arguments must live until
// this returns; temporaries made in the caller's statement do. A new member needs no more than its
// name and its argument addresses in the right order.
VARIANT CTaroLibrary::Call(const WCHAR* name, std::initializer_list<const VARIANT*> args) {
    // The driver reads its arguments from a variable list: up to the longest member's count.
    const VARIANT* a[kMaxArguments] = {};
    // Counts the slots in use. Arguments beyond kMaxArguments are not passed on, and the unused
    // slots stay null.
    int n = 0;
    for (const VARIANT* v : args)
        if (n < kMaxArguments) a[n++] = v;
    // The string must stay alive through the invocation, since info points into its characters.
    const std::string kinds = VariantKinds(n);
    const BYTE* info = reinterpret_cast<const BYTE*>(kinds.c_str());
    VARIANT result;
    VariantInit(&result);
    // All 27 slots are handed over whatever n is; the kinds string tells how many are real. With
    // Jump's three arguments it has three characters, and a[3] to a[26] are null fillers.
    // kMaxArguments must therefore be at least 27, and a member with more arguments needs both the
    // array and this list extended.
    InvokeByName(*this, name, DISPATCH_METHOD, VT_VARIANT, &result, info, a[0], a[1], a[2], a[3], a[4], a[5],
                 a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15], a[16], a[17], a[18], a[19],
                 a[20], a[21], a[22], a[23], a[24], a[25], a[26]);
    return result;
}

// Ends the ruled-line drawing in WriteIchitaroRuledTable and the frame zooming in WritePicture, so
// one member closes both modes.
VARIANT CTaroLibrary::CancelMode() {
    return Call(u"CancelMode", {});
}

VARIANT CTaroLibrary::CancelSelectFrame() {
    return Call(u"CancelSelectFrame", {});
}

// Closes the selection that WriteFramedText opens with SelectRangeStart, after the frame has been
// set on the selected text.
VARIANT CTaroLibrary::CancelSelectRange() {
    return Call(u"CancelSelectRange", {});
}

// The longest member: its 27 arguments fill the slots that Call passes on. WriteFramedText sets
// just the 9th and 20th and fills the rest with left-out arguments, so positions here must not
// shift.
VARIANT CTaroLibrary::CharacterAttribute(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                         const VARIANT& v4, const VARIANT& v5, const VARIANT& v6,
                                         const VARIANT& v7, const VARIANT& v8, const VARIANT& v9,
                                         const VARIANT& v10, const VARIANT& v11, const VARIANT& v12,
                                         const VARIANT& v13, const VARIANT& v14, const VARIANT& v15,
                                         const VARIANT& v16, const VARIANT& v17, const VARIANT& v18,
                                         const VARIANT& v19, const VARIANT& v20, const VARIANT& v21,
                                         const VARIANT& v22, const VARIANT& v23, const VARIANT& v24,
                                         const VARIANT& v25, const VARIANT& v26, const VARIANT& v27) {
    return Call(u"CharacterAttribute",
                {&v1,  &v2,  &v3,  &v4,  &v5,  &v6,  &v7,  &v8,  &v9,  &v10, &v11, &v12, &v13, &v14,
                 &v15, &v16, &v17, &v18, &v19, &v20, &v21, &v22, &v23, &v24, &v25, &v26, &v27});
}

VARIANT CTaroLibrary::CharacterSize(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                    const VARIANT& v4) {
    return Call(u"CharacterSize", {&v1, &v2, &v3, &v4});
}

VARIANT CTaroLibrary::Columns(const VARIANT& v1) {
    return Call(u"Columns", {&v1});
}

// The ruled table steps down with its argument left out, at most total + 2 times; for a table 5
// lines high that is 7 steps.
VARIANT CTaroLibrary::CursorDown(const VARIANT& v1) {
    return Call(u"CursorDown", {&v1});
}

VARIANT CTaroLibrary::CursorLeft(const VARIANT& v1) {
    return Call(u"CursorLeft", {&v1});
}

VARIANT CTaroLibrary::CursorRight(const VARIANT& v1) {
    return Call(u"CursorRight", {&v1});
}

// Arguments are matched by position. A setting to be left alone needs a left-out argument in its
// place, because dropping one would move those after it.
VARIANT CTaroLibrary::DocumentStyleDoubleLeaf(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                              const VARIANT& v4, const VARIANT& v5) {
    return Call(u"DocumentStyleDoubleLeaf", {&v1, &v2, &v3, &v4, &v5});
}

VARIANT CTaroLibrary::DocumentStyleFont(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                        const VARIANT& v4, const VARIANT& v5, const VARIANT& v6,
                                        const VARIANT& v7, const VARIANT& v8, const VARIANT& v9) {
    return Call(u"DocumentStyleFont", {&v1, &v2, &v3, &v4, &v5, &v6, &v7, &v8, &v9});
}

VARIANT CTaroLibrary::DocumentStyleLayout(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                          const VARIANT& v4, const VARIANT& v5, const VARIANT& v6,
                                          const VARIANT& v7) {
    return Call(u"DocumentStyleLayout", {&v1, &v2, &v3, &v4, &v5, &v6, &v7});
}

VARIANT CTaroLibrary::DocumentStyleMargin(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                          const VARIANT& v4, const VARIANT& v5) {
    return Call(u"DocumentStyleMargin", {&v1, &v2, &v3, &v4, &v5});
}

VARIANT CTaroLibrary::DocumentStylePage(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                        const VARIANT& v4, const VARIANT& v5, const VARIANT& v6,
                                        const VARIANT& v7, const VARIANT& v8, const VARIANT& v9,
                                        const VARIANT& v10, const VARIANT& v11, const VARIANT& v12,
                                        const VARIANT& v13, const VARIANT& v14, const VARIANT& v15,
                                        const VARIANT& v16, const VARIANT& v17, const VARIANT& v18) {
    return Call(u"DocumentStylePage", {&v1, &v2, &v3, &v4, &v5, &v6, &v7, &v8, &v9, &v10, &v11, &v12, &v13,
                                       &v14, &v15, &v16, &v17, &v18});
}

VARIANT CTaroLibrary::DocumentStylePageDecoration(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                                  const VARIANT& v4, const VARIANT& v5, const VARIANT& v6,
                                                  const VARIANT& v7, const VARIANT& v8, const VARIANT& v9,
                                                  const VARIANT& v10, const VARIANT& v11, const VARIANT& v12,
                                                  const VARIANT& v13, const VARIANT& v14,
                                                  const VARIANT& v15) {
    return Call(u"DocumentStylePageDecoration",
                {&v1, &v2, &v3, &v4, &v5, &v6, &v7, &v8, &v9, &v10, &v11, &v12, &v13, &v14, &v15});
}

VARIANT CTaroLibrary::DocumentStylePaper(const VARIANT& v1) {
    return Call(u"DocumentStylePaper", {&v1});
}

VARIANT CTaroLibrary::DocumentStyleRoman(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                         const VARIANT& v4, const VARIANT& v5, const VARIANT& v6,
                                         const VARIANT& v7, const VARIANT& v8, const VARIANT& v9,
                                         const VARIANT& v10, const VARIANT& v11, const VARIANT& v12,
                                         const VARIANT& v13, const VARIANT& v14, const VARIANT& v15,
                                         const VARIANT& v16, const VARIANT& v17) {
    return Call(u"DocumentStyleRoman", {&v1, &v2, &v3, &v4, &v5, &v6, &v7, &v8, &v9, &v10, &v11, &v12, &v13,
                                        &v14, &v15, &v16, &v17});
}

VARIANT CTaroLibrary::FormatCenter(const VARIANT& v1) {
    return Call(u"FormatCenter", {&v1});
}

VARIANT CTaroLibrary::FormatLeft() {
    return Call(u"FormatLeft", {});
}

VARIANT CTaroLibrary::FormatRight(const VARIANT& v1) {
    return Call(u"FormatRight", {&v1});
}

VARIANT CTaroLibrary::GetColumn() {
    return Call(u"GetColumn", {});
}

VARIANT CTaroLibrary::GetLineType() {
    return Call(u"GetLineType", {});
}

// The settings come back inside a VARIANT; GetOptionObject takes the dispatch pointer out. Changes
// made through SetItem are then handed back with OptionEnvironment.
VARIANT CTaroLibrary::GetOptionEnvironment() {
    return Call(u"GetOptionEnvironment", {});
}

// WritePicture reads this after inserting, to see whether the picture pushed the text to another
// page. An answer that is no number is read as 0, and the cursor then goes to the row and column
// noted before.
VARIANT CTaroLibrary::GetPage() {
    return Call(u"GetPage", {});
}

VARIANT CTaroLibrary::GetRow() {
    return Call(u"GetRow", {});
}

// WriteFramedText passes the sheet's indent divided by 100 as the second argument, so 250 becomes
// 2, and anything below 1 becomes 0.
VARIANT CTaroLibrary::Indent(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                             const VARIANT& v5, const VARIANT& v6) {
    return Call(u"Indent", {&v1, &v2, &v3, &v4, &v5, &v6});
}

VARIANT CTaroLibrary::InputBold(const VARIANT& v1) {
    return Call(u"InputBold", {&v1});
}

VARIANT CTaroLibrary::InputCharacterSize(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3) {
    return Call(u"InputCharacterSize", {&v1, &v2, &v3});
}

VARIANT CTaroLibrary::InputDecoration(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                      const VARIANT& v4, const VARIANT& v5, const VARIANT& v6,
                                      const VARIANT& v7) {
    return Call(u"InputDecoration", {&v1, &v2, &v3, &v4, &v5, &v6, &v7});
}

VARIANT CTaroLibrary::InputFont(const VARIANT& v1, const VARIANT& v2) {
    return Call(u"InputFont", {&v1, &v2});
}

VARIANT CTaroLibrary::InputItalic(const VARIANT& v1) {
    return Call(u"InputItalic", {&v1});
}

VARIANT CTaroLibrary::InputSizePoint(const VARIANT& v1) {
    return Call(u"InputSizePoint", {&v1});
}

VARIANT CTaroLibrary::Insert(const VARIANT& v1) {
    return Call(u"Insert", {&v1});
}

// The second argument is the path of the object's file and the fifth tells how it is taken: 2 for
// a formula, 0 for kunten.
VARIANT CTaroLibrary::InsertOLEObject(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                      const VARIANT& v4, const VARIANT& v5, const VARIANT& v6,
                                      const VARIANT& v7, const VARIANT& v8, const VARIANT& v9,
                                      const VARIANT& v10) {
    return Call(u"InsertOLEObject", {&v1, &v2, &v3, &v4, &v5, &v6, &v7, &v8, &v9, &v10});
}

VARIANT CTaroLibrary::InsertPage(const VARIANT& v1) {
    return Call(u"InsertPage", {&v1});
}

// The result is the number of the new frame, which SelectFrameID needs later. WritePicture skips
// the scaling when it is 0 or less.
VARIANT CTaroLibrary::InsertPicture(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                    const VARIANT& v4, const VARIANT& v5, const VARIANT& v6,
                                    const VARIANT& v7, const VARIANT& v8) {
    return Call(u"InsertPicture", {&v1, &v2, &v3, &v4, &v5, &v6, &v7, &v8});
}

// The first argument is the number of line breaks: the ruled table asks for its whole height in
// one call.
VARIANT CTaroLibrary::InsertReturn(const VARIANT& v1, const VARIANT& v2) {
    return Call(u"InsertReturn", {&v1, &v2});
}

// Takes page, row and column in that order.
VARIANT CTaroLibrary::Jump(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3) {
    return Call(u"Jump", {&v1, &v2, &v3});
}

VARIANT CTaroLibrary::Keisen(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3) {
    return Call(u"Keisen", {&v1, &v2, &v3});
}

// Closes the rectangle opened by KeisenStart at the cursor's present place. For a cell 4 wide and
// 2 high at row 5, column 1, the table code starts there, jumps to row 7, column 6, and ends;
// Keisen then draws it.
VARIANT CTaroLibrary::KeisenEnd() {
    return Call(u"KeisenEnd", {});
}

VARIANT CTaroLibrary::KeisenMode(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3) {
    return Call(u"KeisenMode", {&v1, &v2, &v3});
}

VARIANT CTaroLibrary::KeisenStart() {
    return Call(u"KeisenStart", {});
}

VARIANT CTaroLibrary::NewDocument() {
    return Call(u"NewDocument", {});
}

VARIANT CTaroLibrary::OptionEnvironment(const VARIANT& v1) {
    return Call(u"OptionEnvironment", {&v1});
}

// Takes its object from the clipboard, so WriteObject copies the item there first and fails before
// this call if it cannot.
VARIANT CTaroLibrary::PasteOLEObject(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                     const VARIANT& v4, const VARIANT& v5, const VARIANT& v6,
                                     const VARIANT& v7, const VARIANT& v8, const VARIANT& v9,
                                     const VARIANT& v10) {
    return Call(u"PasteOLEObject", {&v1, &v2, &v3, &v4, &v5, &v6, &v7, &v8, &v9, &v10});
}

// Moves by a number of cells: the table code jumps to a row's first cell, then passes j to reach
// column j, and skips the call for column 0.
VARIANT CTaroLibrary::RightCell(const VARIANT& v1) {
    return Call(u"RightCell", {&v1});
}

VARIANT CTaroLibrary::Ruby(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                           const VARIANT& v5, const VARIANT& v6, const VARIANT& v7, const VARIANT& v8,
                           const VARIANT& v9, const VARIANT& v10) {
    return Call(u"Ruby", {&v1, &v2, &v3, &v4, &v5, &v6, &v7, &v8, &v9, &v10});
}

VARIANT CTaroLibrary::SaveDocument(const VARIANT& v1) {
    return Call(u"SaveDocument", {&v1});
}

// Comes before ZoomFrameMode and ZoomFrame, which name no frame of their own.
VARIANT CTaroLibrary::SelectFrameID(const VARIANT& v1) {
    return Call(u"SelectFrameID", {&v1});
}

VARIANT CTaroLibrary::SelectRangeStart(const VARIANT& v1) {
    return Call(u"SelectRangeStart", {&v1});
}

VARIANT CTaroLibrary::SetDocumentStyle() {
    return Call(u"SetDocumentStyle", {});
}

// The first two arguments are percentages across and down. A picture 2540 units wide with 192
// pixels at 96 dpi gets 50 across.
VARIANT CTaroLibrary::ZoomFrame(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3) {
    return Call(u"ZoomFrame", {&v1, &v2, &v3});
}

VARIANT CTaroLibrary::ZoomFrameMode(const VARIANT& v1) {
    return Call(u"ZoomFrameMode", {&v1});
}
