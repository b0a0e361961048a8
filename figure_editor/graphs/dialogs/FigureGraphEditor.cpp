/*
 * Copies a figure's font, axis, graphs and paints into the graph editor dialog, runs it, and
 * copies them back on OK.
 */
#include "figure_editor/graphs/dialogs/FigureGraphEditor.h"

#include "figure_editor/graphs/dialogs/GraphEditDlg.h"

BOOL RunFigureGraphEditor(CWnd* pParent, GraphEditRecords& records) {
    CGraphEditDlg dlg(pParent);
    dlg.SetCharFont(records.font);
    dlg.SetAxis(records.axis);
    for (int i = 0; i < kGraphItemCount; ++i) dlg.SetGraphItem(i, records.items[i]);
    for (int i = 0; i < kGraphPaintCount; ++i) dlg.SetGraphPaint(i, records.paints[i]);
    // Any other result returns before the first copy back, so the caller's records stay exactly as
    // they were.
    if (dlg.DoModal() != IDOK) return FALSE;
    records.font = dlg.GetCharFont();
    dlg.GetAxis(records.axis);
    for (int i = 0; i < kGraphItemCount; ++i) dlg.GetGraphItem(i, records.items[i]);
    for (int i = 0; i < kGraphPaintCount; ++i) dlg.GetGraphPaint(i, records.paints[i]);
    return TRUE;
}
