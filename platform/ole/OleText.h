// Text conversions of the embedding layer: cp932 strings of the callers, UTF-8 in files and
// messages, paths as the system's bytes.
#pragma once
#include <QFile>
#include <QString>

#include "platform/afx/String.h"

class CException;

namespace ole {

QString FromAnsi(const CString& s);
CString ToAnsi(const QString& s);
inline QString FromPath(const CString& s) {
    return QFile::decodeName(QByteArray(s.GetString(), s.GetLength()));
}
inline CString ToPath(const QString& s) {
    return CString(QFile::encodeName(s).toStdString());
}

// The exception's message; the exception is deleted.
CString ExceptionText(CException* e);

} // namespace ole
