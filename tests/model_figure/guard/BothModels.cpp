// Uses a figure-only member and a sheet-only class: a program that holds both builds of the
// model, which the guard symbol must stop at link time.
#include "model/formula/EditMath.h"
#include "model/sheet/EditSentence.h"

int main() {
    CEditSentence paragraph;
    CEditEditMath label;
    label.SetMathXml("<math/>");
    return paragraph.GetChildCount();
}
