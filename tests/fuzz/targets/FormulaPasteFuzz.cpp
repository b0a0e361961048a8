// Clipboard data from any program pasted into a formula of the formula view: the bytes as the
// private node list, as Unicode text and as ANSI text, each paste undone and redone. A paste
// either puts in what can be read or leaves the formula as it was.
#include "formula_editor/document/NessikDoc.h"
#include "formula_editor/view/NessikView.h"
#include "gui/NodeClipboard.h"
#include "model/edit/EditNode.h"
#include "platform/afxwin/UiServices.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

QM_FUZZ_TARGET(formula_paste) {
    qmfuzz::Init();
    CConsoleUiServices ui;
    AfxSetUiServices(&ui);
    CNessikDoc doc;
    doc.CreateFormulaRoot(TRUE);
    CNessikView* view = new CNessikView;
    doc.AddView(view);
    view->OnInitialUpdate();
    view->InsertTypedChar('a');
    view->InsertTypedChar('b');
    const std::vector<BYTE> bytes(data, data + size);
    for (UINT format : {GetNodeListFormat(), (UINT)CF_UNICODETEXT, (UINT)CF_TEXT}) {
        ui.SetClipboard({CClipboardItem{format, bytes}});
        const int groups = doc.GetHistory().GetCount();
        view->PasteClipboard();
        if (doc.GetHistory().GetCount() > groups + 1) {
            std::fprintf(stderr, "one paste pushed more than one group\n");
            std::abort();
        }
        CEditNode* caret = view->GetCaret().m_pNode;
        if (!caret || !doc.GetFormulaRoot()->HasDescendant(caret)) {
            std::fprintf(stderr, "the caret left the formula\n");
            std::abort();
        }
        view->ReplayHistory(TRUE);
        view->ReplayHistory(FALSE);
        view->LayoutFormula();
    }
    doc.RemoveView(view);
    delete view;
    AfxSetUiServices(nullptr);
    return 0;
}
