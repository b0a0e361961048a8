// Weak defaults of the entry points into neighbouring node classes; the files of those
// classes replace them with their own definitions.
#include "model/edit/EditHooks.h"

#include "model/edit/EditChar.h"

#define QM_WEAK __attribute__((weak))

QM_WEAK CEditNode* CreateMathChar(const CStringW& text) {
    return new CEditChar(text);
}
QM_WEAK CEditNode* CreateKanChar(const CStringW& text) {
    return new CEditChar(text);
}
QM_WEAK CEditNode* CreateMathCR() {
    return new CEditCR;
}
QM_WEAK CEditNode* CreateKanCR() {
    return new CEditCR;
}
QM_WEAK int GetKuntenCharLimit(CEditNode*) {
    return 1;
}
QM_WEAK int GetKanFrameMode(CEditNode*) {
    return 0;
}
QM_WEAK void SetKanFrameMode(CEditNode*, int) {}
QM_WEAK CEditNode* FindEmptyFloat(CEditNode*) {
    return nullptr;
}
QM_WEAK void SetNameFieldPlaced(CEditNode*, int, BOOL) {}
QM_WEAK void ApplyMathContainerFontSize(CEditNode*, SIZE, CEditUndoList*) {}
QM_WEAK int GetSentenceIndex(CEditNode*, int) {
    return -1;
}
QM_WEAK int GetFloatWrapSide(CEditNode*) {
    return 0;
}
