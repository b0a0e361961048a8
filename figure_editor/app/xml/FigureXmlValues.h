// How the figure XML writes and reads its values: integers, colours and reals as the C
// run-time converts them (in the C numeric locale, which the caller sets), blank-padded
// character fields, escaped texts, polygon paths, and the cp932 text the figure record keeps.
#pragma once
#include "platform/win/WinTypes.h"

#include <string>

namespace figure_xml {

// Leading white space, an optional sign, digits up to the first other character; no digits
// give 0 and a value past the 32-bit range stops at its end, as the 32-bit run-time's does.
int ReadInt(const char* value);
// Kept in 16 bits: the low 16 bits of the integer, as the figure archive keeps them.
int ReadWord(const char* value);
// "#" and six hexadecimal digits of 0x00BBGGRR: the first character is skipped whatever it is.
COLORREF ReadColor(const char* value);
double ReadReal(const char* value);

// The reference an XML value writes for & " ' < >, and for tabs and line ends; null for any
// other character.
const char* Reference(char c);
// Appends the text with those characters written as their references.
void AppendEscaped(std::string& out, const char* text, size_t length);
// A blank-padded field: blanks, then the value's bytes from its start, cut before a cp932
// character that would not fit whole.
void SetCharField(char* field, size_t width, const char* value);
// The field's text: its bytes before the first blank or NUL.
std::string CharFieldText(const char* field, size_t width);

// Reads the path's vertices into pts (count of them): per coordinate a run of digits and one
// separating character after it; a "-" at the start or right after a separator is a sign.
void ReadPath(const char* path, POINT* pts, int count);

// cp932 from UTF-16 and back; a character without a cp932 form becomes "?".
std::string ToAnsi(const char16_t* text, size_t length);
std::u16string FromAnsi(const char* text, size_t length);
// UTF-16 with every character that has no cp932 form written as "&#xNNNN;".
std::string ToAnsiWithReferences(const std::u16string& text);

} // namespace figure_xml
