// The pictures of the demo bank, drawn by the builder: graphs of functions on a grid, points in
// the plane, number lines and a few geometric figures. A source names a drawing and its
// arguments ({png line 2 -1}); the catalogue draws it and writes it as PNG or JPEG.
#pragma once

#include "question_search/bank/BankSource.h"

#include <string>

class QImage;

// Draws the picture; throws CBankSourceError at the place for an unknown drawing or arguments
// it cannot take.
QImage DrawBankPicture(const BankPicture& picture, const BankPlace& place);
// Draws it and writes it to the path in its own format; FALSE when the file cannot be written.
bool WriteBankPicture(const BankPicture& picture, const BankPlace& place, const std::string& path);
// The names of the catalogue's drawings, for the README and the tests.
std::vector<std::string> BankDrawingNames();
