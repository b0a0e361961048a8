// A script of user actions that Gorvan plays on its own windows, for tests that edit a figure
// across the process boundary: when QM_GORVAN_SCRIPT names a file, its lines are played after
// the first SHOW, one at a time from the event loop, as real events on the real widgets.
//
//     command <id>           a WM_COMMAND to the main frame (routed to the view first)
//     press|move|release x y the left button at a point in object units, on the view
//     type <text>            key presses carrying each character (UTF-8), to the focus window
//     screenshot <file>      a PNG of the main frame
//     close                  the main frame is closed, as its close box does
//
// Blank lines and lines starting with "#" are skipped; an unknown line stops the script. Without
// the variable nothing changes. QM_GORVAN_SCRIPT_TRACE set prints each line as it plays.
#pragma once
#include <string>
#include <vector>

class CGorvanDoc;

struct CTestScriptLine {
    std::string verb;
    std::string text; // the rest of the line
    int x = 0, y = 0; // points and command ids
};

// The script's lines; FALSE, with what is wrong in error, for a line the player does not know.
bool ParseTestScript(const std::string& source, std::vector<CTestScriptLine>* pLines, std::string* pError);

// Starts the script named by QM_GORVAN_SCRIPT for the document's window, the first time only.
void StartTestScript(CGorvanDoc* pDoc);
