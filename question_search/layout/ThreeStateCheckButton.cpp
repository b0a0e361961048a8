#include "question_search/layout/ThreeStateCheckButton.h"

IMPLEMENT_DYNAMIC(CThreeStateCheckButton, CButton)

BEGIN_MESSAGE_MAP(CThreeStateCheckButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CThreeStateCheckButton::OnClicked() {
    // The button has already cycled on: from checked it came to indeterminate.
    if (GetCheck() == BST_INDETERMINATE) SetCheck(BST_UNCHECKED);
}
