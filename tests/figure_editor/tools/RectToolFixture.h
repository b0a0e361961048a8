// The creation tool's tests: the figure window of the tool tests, the snapshots taken since the
// set-up, drawing methods, and the pointer moved in small steps as a hand moves it.
#pragma once
#include "tests/figure_editor/tools/ToolViewFixture.h"

class RectToolView : public ToolView {
protected:
    void SetUp() override {
        ToolView::SetUp();
        m_doc->TakeSnapshot();
        m_nSnapshot = m_doc->GetNewestSnapshot();
    }
    // Snapshots taken since the set-up (or the last restart of the count).
    int NewSnapshots() const {
        return (m_doc->GetNewestSnapshot() - m_nSnapshot + CGorvanDoc::kUndoSlots) % CGorvanDoc::kUndoSlots;
    }
    void Method(int nShape, int nMethod) { m_doc->m_nHowTo[CGorvanDoc::HowToIndex(nShape)] = nMethod; }
    void Glide(CPoint from, CPoint to, int steps = 8) {
        for (int i = 1; i <= steps; ++i)
            Move(CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
    }
    // A press and release at one point, as a click of a construction is.
    void Tap(CPoint p) {
        Press(p);
        Release(p);
    }
    int m_nSnapshot = 0;
};
