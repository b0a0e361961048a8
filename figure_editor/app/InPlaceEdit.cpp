#include "figure_editor/app/InPlaceEdit.h"

IMPLEMENT_DYNAMIC(CInPlaceEdit, CEdit)
