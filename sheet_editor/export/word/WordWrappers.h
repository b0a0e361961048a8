// Word's automation objects as the export drives them, one wrapper class per object and one
// member function per automation member. Every member looks its name up before the call; the
// few members of tables, rows, columns and the page setup that take a fixed identifier are
// called by it. Failed calls throw the dispatch driver's exceptions; wrappers catch nothing.
// An object a member returns belongs to the caller (wrap it, which releases it).
#pragma once

#include "platform/automation/DispatchDriver.h"

// Identifiers the export calls without a look-up.
enum : DISPID {
    // The four identifiers are consecutive, so first and last can bound a loop; both ends belong
    // to the range.
    kWordTableFixedFirst = 113, // 113 to 116: set to 0
    kWordTableFixedLast = 116,
    // Set through CWordRows::SetFixedMember as a float, like the list of fixed row members below.
    kWordRowsLeftIndent = 17,
    kWordColumnsPreferredWidth = 105,
    // Goes with the long overload of CWordColumns::SetFixedMember, while the width itself goes
    // with the float one.
    kWordColumnsPreferredWidthType = 106,
    kWordPageSetupFixed = 131,
};
// The other fixed members of the rows, set to 0.
inline constexpr DISPID kWordRowsFixed[] = {13, 14, 20, 21};

// The root of the object chain. ExportWordDocument starts Word through the inherited
// CreateDispatch and builds the next wrappers from the pointers the members return. Releasing this
// wrapper does not close Word; that takes Quit.
class CWordApplication : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void Quit(VARIANT* SaveChanges, VARIANT* OriginalFormat, VARIANT* RouteDocument);
    LPDISPATCH GetDocuments();
    void SetVisible(BOOL bNewValue);
    void SetWindowState(long nNewValue);
};

// The collection of open documents, needed here to make a new one.
class CWordDocuments : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH Add(VARIANT* Template, VARIANT* NewTemplate);
};

// Leads to the text by two routes: directly through Range, or through the active window and its
// pane to the selection. Tables, page setup and inline shapes hang off the document itself.
class CWordDocument : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void SaveAs(VARIANT* FileName, VARIANT* FileFormat, VARIANT* LockComments, VARIANT* Password,
                VARIANT* AddToRecentFiles, VARIANT* WritePassword, VARIANT* ReadOnlyRecommended,
                VARIANT* EmbedTrueTypeFonts, VARIANT* SaveNativePictureFormat, VARIANT* SaveFormsData,
                VARIANT* SaveAsAOCELetter);
    LPDISPATCH Range(VARIANT* Start, VARIANT* End);
    LPDISPATCH GetTables();
    LPDISPATCH GetPageSetup();
    LPDISPATCH GetActiveWindow();
    LPDISPATCH GetInlineShapes();
};

// A mere step on the way from the document to its selection.
class CWordWindow : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH GetActivePane();
};

class CWordPane : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH GetSelection();
};

// The insertion point or selected stretch of a pane, and the state that successive calls share:
// each typing, moving or pasting call changes where the next one acts. Formatting reached from
// here applies to what is selected at that moment, so the order of calls matters.
class CWordSelection : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    long Move(VARIANT* Unit, VARIANT* Count);
    long MoveStart(VARIANT* Unit, VARIANT* Count);
    long MoveRight(VARIANT* Unit, VARIANT* Count, VARIANT* Extend);
    LPDISPATCH GoTo(VARIANT* What, VARIANT* Which, VARIANT* Count, VARIANT* Name);
    void InsertBreak(VARIANT* Type);
    void Paste();
    void TypeText(const WCHAR* Text);
    void TypeParagraph();
    void TypeBackspace();
    void SelectColumn();
    LPDISPATCH GetFont();
    LPDISPATCH GetParagraphFormat();
    LPDISPATCH GetColumns();
    LPDISPATCH GetRange();
    LPDISPATCH GetInlineShapes();
    // The caller clears the result.
    VARIANT GetInformation(long Type);
    void SetOrientation(long nNewValue);
};

// A stretch of the document that can be formatted without moving the selection.
class CWordRange : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    // Makes this range the selection, so the calls on CWordSelection that follow act on it.
    void Select();
    void PhoneticGuide(const WCHAR* Text, long Alignment, long Raise, long FontSize, const char* FontName);
    LPDISPATCH GetParagraphFormat();
};

// Obtained from a selection or from a range, and acts on the paragraphs of whichever it came from.
class CWordParagraphFormat : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void SetAlignment(long nNewValue);
    void SetLineSpacingRule(long nNewValue);
    void SetBaseLineAlignment(long nNewValue);
    void SetRightIndent(float newValue);
    void SetLeftIndent(float newValue);
    void SetLineSpacing(float newValue);
};

// The character format of the selection it was taken from. With nothing selected, it sets the
// format of the text typed next.
class CWordFont : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH GetBorders();
    LPDISPATCH GetShading();
    void SetBold(long nNewValue);
    void SetItalic(long nNewValue);
    void SetStrikeThrough(long nNewValue);
    void SetColorIndex(long nNewValue);
    void SetSubscript(long nNewValue);
    void SetSuperscript(long nNewValue);
    void SetUnderline(long nNewValue);
    void SetScaling(long nNewValue);
    void SetSize(float newValue);
    void SetName(const char* lpszNewValue);
};

// Reached here through a font, so these are character borders; Item picks one edge as a
// CWordBorder.
class CWordBorders : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH Item(long Index);
};

class CWordBorder : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void SetLineStyle(long nNewValue);
};

// The background behind characters, also reached through the font.
class CWordShading : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void SetBackgroundPatternColorIndex(long nNewValue);
    void SetTexture(long nNewValue);
};

// Distances are floats in points; choices and switches are longs, apart from one BOOL.
class CWordPageSetup : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH GetLineNumbering();
    LPDISPATCH GetTextColumns();
    void SetTopMargin(float newValue);
    void SetBottomMargin(float newValue);
    void SetLeftMargin(float newValue);
    void SetRightMargin(float newValue);
    void SetGutter(float newValue);
    void SetPageWidth(float newValue);
    void SetPageHeight(float newValue);
    void SetHeaderDistance(float newValue);
    void SetFooterDistance(float newValue);
    void SetOrientation(long nNewValue);
    void SetFirstPageTray(long nNewValue);
    void SetOtherPagesTray(long nNewValue);
    void SetVerticalAlignment(long nNewValue);
    void SetMirrorMargins(long nNewValue);
    void SetSectionStart(long nNewValue);
    void SetOddAndEvenPagesHeaderFooter(long nNewValue);
    void SetDifferentFirstPageHeaderFooter(long nNewValue);
    void SetSuppressEndnotes(long nNewValue);
    void SetTwoPagesOnOne(BOOL bNewValue);
    // kWordPageSetupFixed.
    void SetFixedMember(DISPID dispid, long nNewValue);
};

// Line numbering, reached through the page setup.
class CWordLineNumbering : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void SetActive(long nNewValue);
};

// Columns of running text in the page setup, not to be confused with CWordColumns, which belongs
// to tables and selections.
class CWordTextColumns : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void SetCount(long NumColumns);
};

// A new table is placed at the range given to Add, which is passed as a raw pointer and not as a
// wrapper.
class CWordTables : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH Add(LPDISPATCH Range, long NumRows, long NumColumns);
};

// Single cells come from Cell, while whole rows and columns come as collections with settings of
// their own.
class CWordTable : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH Cell(long Row, long Column);
    void AutoFitBehavior(long Behavior);
    void Select();
    LPDISPATCH GetRows();
    LPDISPATCH GetColumns();
    LPDISPATCH GetRange();
    // kWordTableFixedFirst to kWordTableFixedLast.
    void SetFixedMember(DISPID dispid, float newValue);
};

// The rows as a whole; a single row's height is set on the CWordRow wrapped around Item's result.
class CWordRows : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH Item(long Index);
    long GetCount();
    // kWordRowsFixed and kWordRowsLeftIndent.
    void SetFixedMember(DISPID dispid, float newValue);
};

class CWordRow : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void SetHeight(float newValue);
};

// Has no Item member: widths are set for all the columns it holds at once. Taken from a selection,
// it covers only the selected columns.
class CWordColumns : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    long GetCount();
    // kWordColumnsPreferredWidthType.
    void SetFixedMember(DISPID dispid, long nNewValue);
    // kWordColumnsPreferredWidth.
    void SetFixedMember(DISPID dispid, float newValue);
};

// Offers only its range, through which its content is selected or formatted.
class CWordCell : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH GetRange();
};

// Comes from the document or from a selection, and the count and indexes refer to that source.
class CWordInlineShapes : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    LPDISPATCH Item(long Index);
    LPDISPATCH AddOLEObject(VARIANT* ClassType, VARIANT* FileName, VARIANT* LinkToFile,
                            VARIANT* DisplayAsIcon, VARIANT* IconFileName, VARIANT* IconIndex,
                            VARIANT* IconLabel, VARIANT* Range);
    long GetCount();
};

// A picture or object that sits in the text line like a character.
class CWordInlineShape : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void SetHeight(float newValue);
    void SetWidth(float newValue);
};
