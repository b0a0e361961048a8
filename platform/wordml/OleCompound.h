// The compound file that holds an embedded object inside a word-processor document: the root
// storage carries the object's class id, "\1Ole" the object's flags, "\1CompObj" its user type
// and ProgID, and the stream "NativeData" the native data of the object's server (for a
// formula, the bytes of its .qmi document form).
#pragma once
#include "platform/afx/String.h"
#include "platform/win/Guid.h"

#include <vector>

// The stream of the server's own data.
extern const char kOleNativeStreamName[];

struct COleCompoundObject {
    CLSID clsid{};
    CString progId;   // cp932
    CString userType; // cp932
    std::vector<BYTE> native;
};

// FALSE when the library could not write it.
BOOL WriteOleCompoundObject(const COleCompoundObject& object, std::vector<BYTE>* pBytes);
// FALSE for bytes that are not a compound file or lack the native stream; the user type and
// ProgID stay empty when "\1CompObj" is missing or damaged.
BOOL ReadOleCompoundObject(const std::vector<BYTE>& bytes, COleCompoundObject* pObject);
