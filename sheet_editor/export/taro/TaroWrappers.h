// Ichitaro's automation objects as its export drives them: the application, its command
// library and the option settings. Every member looks its name up before the call. Library
// members take their arguments as VARIANTs by value (a left-out one is MissingArgument()) and
// return a VARIANT, which the caller clears.
#pragma once

#include "platform/automation/DispatchDriver.h"

#include <initializer_list>

// Gives C++ callers typed methods over late-bound COM calls. The application object yields the
// library's dispatch pointer, and the library does the document work through a private Call, which
// turns a command name and a list of VARIANT pointers into one invocation. Commands such as
// Insert, CursorLeft and FormatCenter act on the cursor, the selection or the attributes of the
// text typed next, state that lives in Ichitaro and not in these classes. The order in which a
// caller issues them is therefore part of their meaning.
class CTaroApplication : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    // Hands out a bare interface pointer. By COM's rule the returned reference belongs to the
    // caller, who releases it or gives it to a driver object that will.
    LPDISPATCH GetTaroLibrary();
    void SetVisible(BOOL bNewValue);
    void SetWindowState(long nNewValue);
    void Quit(const VARIANT& SaveChanges);
};

// Keyed access to the settings: the key and the value both travel as VARIANTs, so a caller checks
// the type of what it reads before using it.
class CTaroOptionEnvironment : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    // The VARIANT returned belongs to the caller and needs VariantClear, since it may hold a
    // string or an object.
    VARIANT GetItem(const VARIANT& Key);
    void SetItem(const VARIANT& Key, const VARIANT& Value);
};

// The commands have no document or position argument of their own. They work where the cursor
// stands, so a method that moves the cursor or opens a selection affects every command sent after
// it.
class CTaroLibrary : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    // Builds its VT_BOOL argument itself.
    VARIANT WarningMode(BOOL bMode);

    VARIANT CancelMode();
    VARIANT CancelSelectFrame();
    // Ends what SelectRangeStart began. The writer sends it after each formatting of a range, so
    // that the next text is not typed with the range still selected.
    VARIANT CancelSelectRange();
    // The longest parameter list here, and the one that kMaxArguments has to cover.
    VARIANT CharacterAttribute(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                               const VARIANT& v5, const VARIANT& v6, const VARIANT& v7, const VARIANT& v8,
                               const VARIANT& v9, const VARIANT& v10, const VARIANT& v11, const VARIANT& v12,
                               const VARIANT& v13, const VARIANT& v14, const VARIANT& v15, const VARIANT& v16,
                               const VARIANT& v17, const VARIANT& v18, const VARIANT& v19, const VARIANT& v20,
                               const VARIANT& v21, const VARIANT& v22, const VARIANT& v23, const VARIANT& v24,
                               const VARIANT& v25, const VARIANT& v26, const VARIANT& v27);
    // Sizes the characters already selected, whereas InputCharacterSize and InputSizePoint concern
    // text still to be typed.
    VARIANT CharacterSize(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4);
    VARIANT Columns(const VARIANT& v1);
    VARIANT CursorDown(const VARIANT& v1);
    VARIANT CursorLeft(const VARIANT& v1);
    VARIANT CursorRight(const VARIANT& v1);
    VARIANT DocumentStyleDoubleLeaf(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                    const VARIANT& v4, const VARIANT& v5);
    VARIANT DocumentStyleFont(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                              const VARIANT& v5, const VARIANT& v6, const VARIANT& v7, const VARIANT& v8,
                              const VARIANT& v9);
    // The writer passes characters per line, lines per page, letter spacing, line spacing, a fixed
    // 1, the writing direction (2 vertical, 1 horizontal) and a fixed 0.
    VARIANT DocumentStyleLayout(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                                const VARIANT& v5, const VARIANT& v6, const VARIANT& v7);
    // The order is top, bottom, left, right, unlike a RECT's left, top, right, bottom, so the
    // members of a RECT cannot be passed straight through.
    VARIANT DocumentStyleMargin(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                                const VARIANT& v5);
    VARIANT DocumentStylePage(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                              const VARIANT& v5, const VARIANT& v6, const VARIANT& v7, const VARIANT& v8,
                              const VARIANT& v9, const VARIANT& v10, const VARIANT& v11, const VARIANT& v12,
                              const VARIANT& v13, const VARIANT& v14, const VARIANT& v15, const VARIANT& v16,
                              const VARIANT& v17, const VARIANT& v18);
    VARIANT DocumentStylePageDecoration(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3,
                                        const VARIANT& v4, const VARIANT& v5, const VARIANT& v6,
                                        const VARIANT& v7, const VARIANT& v8, const VARIANT& v9,
                                        const VARIANT& v10, const VARIANT& v11, const VARIANT& v12,
                                        const VARIANT& v13, const VARIANT& v14, const VARIANT& v15);
    VARIANT DocumentStylePaper(const VARIANT& v1);
    VARIANT DocumentStyleRoman(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                               const VARIANT& v5, const VARIANT& v6, const VARIANT& v7, const VARIANT& v8,
                               const VARIANT& v9, const VARIANT& v10, const VARIANT& v11, const VARIANT& v12,
                               const VARIANT& v13, const VARIANT& v14, const VARIANT& v15, const VARIANT& v16,
                               const VARIANT& v17);
    VARIANT FormatCenter(const VARIANT& v1);
    VARIANT FormatLeft();
    VARIANT FormatRight(const VARIANT& v1);
    VARIANT GetColumn();
    VARIANT GetLineType();
    VARIANT GetOptionEnvironment();
    VARIANT GetPage();
    VARIANT GetRow();
    // The first argument is the indent of the first line and the second the left indent. The
    // writer asks GetLineType first and sends this only when the answer is 1.
    VARIANT Indent(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                   const VARIANT& v5, const VARIANT& v6);
    VARIANT InputBold(const VARIANT& v1);
    VARIANT InputCharacterSize(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3);
    // Colour name first, underline code third, strike code fourth and border flag sixth. The
    // writer leaves out the other three, and the border flag too where borders are not wanted.
    VARIANT InputDecoration(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                            const VARIANT& v5, const VARIANT& v6, const VARIANT& v7);
    VARIANT InputFont(const VARIANT& v1, const VARIANT& v2);
    VARIANT InputItalic(const VARIANT& v1);
    // Takes points as a real number, so fractional sizes such as 10.5 survive.
    VARIANT InputSizePoint(const VARIANT& v1);
    VARIANT Insert(const VARIANT& v1);
    VARIANT InsertOLEObject(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                            const VARIANT& v5, const VARIANT& v6, const VARIANT& v7, const VARIANT& v8,
                            const VARIANT& v9, const VARIANT& v10);
    VARIANT InsertPage(const VARIANT& v1);
    VARIANT InsertPicture(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                          const VARIANT& v5, const VARIANT& v6, const VARIANT& v7, const VARIANT& v8);
    VARIANT InsertReturn(const VARIANT& v1, const VARIANT& v2);
    // The first argument is the page, counted from 1.
    VARIANT Jump(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3);
    VARIANT Keisen(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3);
    VARIANT KeisenEnd();
    VARIANT KeisenMode(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3);
    VARIANT KeisenStart();
    VARIANT NewDocument();
    VARIANT OptionEnvironment(const VARIANT& v1);
    VARIANT PasteOLEObject(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                           const VARIANT& v5, const VARIANT& v6, const VARIANT& v7, const VARIANT& v8,
                           const VARIANT& v9, const VARIANT& v10);
    VARIANT RightCell(const VARIANT& v1);
    // Works on the selected base text, so the base is typed and selected beforehand. The reading
    // is the second argument.
    VARIANT Ruby(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                 const VARIANT& v5, const VARIANT& v6, const VARIANT& v7, const VARIANT& v8,
                 const VARIANT& v9, const VARIANT& v10);
    VARIANT SaveDocument(const VARIANT& v1);
    VARIANT SelectFrameID(const VARIANT& v1);
    VARIANT SelectRangeStart(const VARIANT& v1);
    // Follows the DocumentStyle commands in the writer; a further DocumentStyle call belongs
    // before it.
    VARIANT SetDocumentStyle();
    VARIANT ZoomFrame(const VARIANT& v1, const VARIANT& v2, const VARIANT& v3);
    VARIANT ZoomFrameMode(const VARIANT& v1);

private:
    // Has to be at least the length of the longest argument list above, now the 27 of
    // CharacterAttribute. Raise it together with any longer command.
    static constexpr int kMaxArguments = 27;
    // Looks the name up and calls it with the arguments by value.
    VARIANT Call(const WCHAR* name, std::initializer_list<const VARIANT*> args);
};
