// A figure document with one view and no window, for the sheets that the view opens.
#pragma once
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "tests/figure_editor/dialogs/FigureDialogTestUtil.h"

class FigureViewTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        m_doc.m_bAutoDelete = FALSE;
        m_doc.SetEmbedded(TRUE);
        m_doc.InitPaperSize();
        m_doc.AddView(&m_view);
    }
    void TearDown() override {
        m_doc.RemoveView(&m_view);
        m_doc.DeleteContents();
        AfxTest::TearDown();
    }

    CGorvanDoc m_doc;
    CGorvanView m_view;
};
