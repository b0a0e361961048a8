// Window texts cross between the class library's cp932 strings and Qt's UTF-16.
#pragma once
#include <QString>

#include "platform/afx/String.h"

QString QStringFromAnsi(const char* cp932, int bytes = -1);
inline QString QStringFromAnsi(const CString& s) {
    return QStringFromAnsi(s.GetString(), s.GetLength());
}
CString AnsiFromQString(const QString& s);
// Bytes of the text in cp932 (what an ANSI window counts as characters).
int AnsiLength(const QString& s);
// Between cp932 byte offsets and character indexes of a text.
int AnsiOffsetToIndex(const QString& s, int bytes);
int IndexToAnsiOffset(const QString& s, int index);
