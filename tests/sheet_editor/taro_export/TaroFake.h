// Ichitaro as the export's tests play it: the recording server with Ichitaro's application,
// library and option settings, and behind the library a typist's cursor on a page × line ×
// column grid, since the writer reads positions back. Text moves the cursor by its width (two
// columns a full-width character), returns and pages move it down, and the lines inside ruled
// rectangles drawn since KeisenMode are not plain text (line type 1).
#pragma once

#include "platform/automation/RecordingServer.h"

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class CTaroFake {
public:
    struct Place {
        long page = 1, row = 1, column = 1;
        bool operator==(const Place& o) const { return page == o.page && row == o.row && column == o.column; }
    };
    struct Rectangle {
        long page, top, left, bottom, right;
        bool operator==(const Rectangle& o) const {
            return page == o.page && top == o.top && left == o.left && bottom == o.bottom && right == o.right;
        }
        friend std::ostream& operator<<(std::ostream& os, const Rectangle& r) {
            return os << "page " << r.page << " (" << r.top << ", " << r.left << ")-(" << r.bottom << ", "
                      << r.right << ")";
        }
    };

    CTaroFake();
    CTaroFake(const CTaroFake&) = delete;
    CTaroFake& operator=(const CTaroFake&) = delete;

    // "JXW.Application" makes the fake's application while the fake lives.
    void Register() { server.RegisterAs("JXW.Application", u"TaroApplication"); }
    // A library object of the fake, for the writer alone.
    IDispatch* CreateLibrary() { return server.Create(u"TaroLibrary"); }
    std::vector<std::string> Calls() const { return server.Calls(); }

    CRecordingServer server;
    Place cursor;
    int linesPerPage = 40;
    // The option settings by key, as Item reads and writes them.
    std::map<std::u16string, LONG> options;
    // GetLineType never answers 1.
    bool neverPlainText = false;
    // A picture inserted pushes the text to the next page's first line.
    bool picturesTakeNewPage = false;
    std::vector<Rectangle> rectangles;

private:
    void Down(long lines);
    // Index of the character at the cursor on its line, and the line's widths.
    std::vector<int>& LineAtCursor();
    size_t IndexAtCursor();

    std::map<std::pair<long, long>, std::vector<int>> m_lines; // character widths by page and line
    bool m_bKeisenMode = false;
    Place m_keisenStart, m_keisenEnd;
    long m_nNextFrame = 1;
};
