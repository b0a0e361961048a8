// The formula editor's window as a show makes it, in this process: the document served by a
// session whose container is the test, on the other end of a socket pair.
#pragma once
#include "tests/formula_editor/FormulaTestUtil.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "formula_editor/app/NessikApp.h"
#include "formula_editor/frame/MainFrm.h"
#include "formula_editor/view/NessikView.h"
#include "platform/ole/OleChannel.h"
#include "platform/ole/OleServerSession.h"

#include <QImage>
#include <QString>

#include <string>
#include <vector>

extern CNessikApp theApp;

class NessikWindow : public AfxTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The container's requests, answered as the session answers them.
    ole::Message Ask(uint32_t kind, const std::vector<BYTE>& payload = {});
    void Load(const std::string& bytes);
    // SHOW with the verb; the window it opened, sized and focused on its view.
    CMainFrame* Show(int verb = -2, int width = 900, int height = 520);
    // A formula of the MathML content loaded and shown.
    void OpenMath(const std::string& math);
    // A command as a menu, a button or an accelerator sends it to the window.
    void Command(UINT id);
    // The groups an undo can still take.
    int Undoable() const;
    // What the server sent of its own accord since the last call.
    std::vector<ole::Message> Drain();
    static std::vector<uint32_t> Kinds(const std::vector<ole::Message>& messages);

    void Focus();
    void Type(const char* keys);
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Char(UINT byte);
    // Mouse at a document point (0.01 mm) of the view.
    QPoint At(POINT doc) const;
    QPoint At(CEditNode* node, double fx = 0.5, double fy = 0.5) const;
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Click(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void DoubleClick(QPoint at);

    CEditMathSentence* Root() const { return m_doc->GetFormulaRoot(); }
    CEditNode* Formula() const { return Root()->GetEditChild(0); }
    // The row's children of the formula as text ("ab|" : | the closing break, [] a layout).
    std::string RowText(CEditNode* row = nullptr) const;
    CEditNode* Child(int i) const { return Formula()->GetEditChild(i); }
    CEditCaret& Caret() const { return m_view->GetCaret(); }
    int UndoCount() const { return m_doc->GetHistory().GetCount(); }

    void SavePng(CWnd* wnd, const char* name);
    std::string OutPath(const char* name) const;

    CNessikDoc* m_doc = nullptr;
    COleServerSession* m_session = nullptr;
    CMainFrame* m_frame = nullptr;
    CNessikView* m_view = nullptr;
    ole::Channel m_peer;
    int m_fds[2] = {-1, -1};
    uint32_t m_seq = 0;
    std::string m_fdText;
};

// "<mfrac>a 2</mfrac>", root and a 2x2 matrix, as the sheet editor writes them.
std::string FractionRootMatrix();
