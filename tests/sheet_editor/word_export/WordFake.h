// Word's and Ichitaro's object models as the recording fake plays them: the classes with the
// members the export calls, each member's result class, and the fixed identifiers.
#pragma once

#include "platform/automation/RecordingServer.h"

#include <initializer_list>
#include <string>
#include <vector>

// The log lines that begin with one of the prefixes, in order.
inline std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines,
                                                  std::initializer_list<const char*> prefixes) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    for (const std::string& l : lines)
        for (const char* p : prefixes)
            if (l.rfind(p, 0) == 0) {
                out.push_back(l);
                // Stops at the first match, so a line that fits two prefixes, such as "Font." and
                // "Font.Name", is listed once.
                break;
            }
    return out;
}

// Declares the object model that a recording server answers for. A member given with a second name
// returns an object of that class; one given alone has no result class. A class may be named
// before it is added, as Documents is by Application. A member the export begins to use has to be
// entered here as well.
inline void AddWordClasses(CRecordingServer& s) {
    using M = CRecordingServer::Member;
    s.AddClass(u"Application", {M(u"Quit"), M(u"Documents", u"Documents"), M(u"Visible"), M(u"WindowState")});
    s.AddClass(u"Documents", {M(u"Add", u"Document")});
    s.AddClass(u"Document",
               {M(u"SaveAs"), M(u"Range", u"Range"), M(u"Tables", u"Tables"), M(u"PageSetup", u"PageSetup"),
                M(u"ActiveWindow", u"Window"), M(u"InlineShapes", u"InlineShapes")});
    // Window and Pane only form the path from the document to its Selection: ActiveWindow, then
    // ActivePane, then Selection.
    s.AddClass(u"Window", {M(u"ActivePane", u"Pane")});
    s.AddClass(u"Pane", {M(u"Selection", u"Selection")});
    s.AddClass(u"Selection",
               {M(u"Move"), M(u"MoveStart"), M(u"MoveRight"), M(u"GoTo", u"Range"), M(u"InsertBreak"),
                M(u"Paste"), M(u"TypeText"), M(u"TypeParagraph"), M(u"TypeBackspace"), M(u"SelectColumn"),
                M(u"Font", u"Font"), M(u"ParagraphFormat", u"ParagraphFormat"), M(u"Columns", u"Columns"),
                M(u"Range", u"Range"), M(u"InlineShapes", u"InlineShapes"), M(u"Information"),
                M(u"Orientation")});
    // Range is reached from Document, Selection and Table, and ParagraphFormat from both Range and
    // Selection, so their log lines look the same whichever way was taken.
    s.AddClass(u"Range", {M(u"Select"), M(u"PhoneticGuide"), M(u"ParagraphFormat", u"ParagraphFormat")});
    s.AddClass(u"ParagraphFormat", {M(u"Alignment"), M(u"LineSpacingRule"), M(u"BaseLineAlignment"),
                                    M(u"RightIndent"), M(u"LeftIndent"), M(u"LineSpacing")});
    s.AddClass(u"Font", {M(u"Borders", u"Borders"), M(u"Shading", u"Shading"), M(u"Bold"), M(u"Italic"),
                         M(u"StrikeThrough"), M(u"ColorIndex"), M(u"Subscript"), M(u"Superscript"),
                         M(u"Underline"), M(u"Scaling"), M(u"Size"), M(u"Name")});
    // Item gives a single Border, so a line style set through it is logged as Border.LineStyle.
    s.AddClass(u"Borders", {M(u"Item", u"Border")});
    s.AddClass(u"Border", {M(u"LineStyle")});
    s.AddClass(u"Shading", {M(u"BackgroundPatternColorIndex"), M(u"Texture")});
    // The member given as 131 is called by number, without a look-up by name, and appears in the
    // log as PageSetup.#131. The numbered members of Table, Rows and Columns work the same way.
    s.AddClass(u"PageSetup", {M(u"LineNumbering", u"LineNumbering"),
                              M(u"TextColumns", u"TextColumns"),
                              M(u"TopMargin"),
                              M(u"BottomMargin"),
                              M(u"LeftMargin"),
                              M(u"RightMargin"),
                              M(u"Gutter"),
                              M(u"PageWidth"),
                              M(u"PageHeight"),
                              M(u"HeaderDistance"),
                              M(u"FooterDistance"),
                              M(u"Orientation"),
                              M(u"FirstPageTray"),
                              M(u"OtherPagesTray"),
                              M(u"VerticalAlignment"),
                              M(u"MirrorMargins"),
                              M(u"SectionStart"),
                              M(u"OddAndEvenPagesHeaderFooter"),
                              M(u"DifferentFirstPageHeaderFooter"),
                              M(u"SuppressEndnotes"),
                              M(u"TwoPagesOnOne"),
                              M(131)});
    s.AddClass(u"LineNumbering", {M(u"Active")});
    s.AddClass(u"TextColumns", {M(u"SetCount")});
    s.AddClass(u"Tables", {M(u"Add", u"Table")});
    s.AddClass(u"Table", {M(u"Cell", u"Cell"), M(u"AutoFitBehavior"), M(u"Select"), M(u"Rows", u"Rows"),
                          M(u"Columns", u"Columns"), M(u"Range", u"Range"), M(113), M(114), M(115), M(116)});
    s.AddClass(u"Rows", {M(u"Item", u"Row"), M(u"Count"), M(13), M(14), M(17), M(20), M(21)});
    s.AddClass(u"Row", {M(u"Height")});
    s.AddClass(u"Columns", {M(u"Count"), M(105), M(106)});
    s.AddClass(u"Cell", {M(u"Range", u"Range")});
    // Both Document and Selection lead to this class, so an embedded object is logged as
    // InlineShapes.AddOLEObject from either.
    s.AddClass(u"InlineShapes",
               {M(u"Item", u"InlineShape"), M(u"AddOLEObject", u"InlineShape"), M(u"Count")});
    s.AddClass(u"InlineShape", {M(u"Height"), M(u"Width")});
}

// Ichitaro's application, library and option settings, with every library member.
inline void AddTaroClasses(CRecordingServer& s, const std::vector<std::u16string>& libraryMembers) {
    using M = CRecordingServer::Member;
    s.AddClass(u"TaroApplication",
               {M(u"TaroLibrary", u"TaroLibrary"), M(u"Visible"), M(u"WindowState"), M(u"Quit")});
    // The library's members come from the caller, so its list decides which names exist.
    // GetOptionEnvironment alone gets a result class; the others are declared without one. If the
    // caller leaves that name out, OptionEnvironment is still added below but cannot be reached
    // through the library.
    std::vector<M> members;
    for (const std::u16string& name : libraryMembers)
        members.push_back(name == u"GetOptionEnvironment" ? M(name, u"OptionEnvironment") : M(name));
    s.AddClass(u"TaroLibrary", members);
    s.AddClass(u"OptionEnvironment", {M(u"Item")});
}
