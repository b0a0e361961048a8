// The picture of an embedded formula: its document form (.qmi) read back into a formula and
// drawn by the formula model, for the Word stand-in's presentation of "Nessik.Document"
// objects.
#pragma once

#include "platform/win/WinTypes.h"

#include <QImage>

#include <vector>

// The first formula of the form, drawn black on white at the screen's resolution; false when
// the bytes hold no formula or it does not draw.
bool DrawFormulaDocumentForm(const std::vector<BYTE>& form, QImage* picture);
