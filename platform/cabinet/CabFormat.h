// The few bytes of the cabinet format that libgcab does not set or tell: the fixed header and
// the file entries' attribute words, and the encoding of entry names.
#pragma once
#include "platform/cabinet/CabTypes.h"

#include <string>
#include <vector>

typedef struct _GDateTime GDateTime;

enum { CAB_HEADER_SIZE = 36 };

// Reads the fixed header; FALSE when the bytes are not the header of a cabinet.
BOOL ReadCabinetHeader(const BYTE* pData, size_t nSize, CCabinetInfo* pInfo);

// Gives a written cabinet its set identifier and its entries the attribute words, in entry
// order; FALSE when the bytes do not hold that many entries.
BOOL PatchCabinetHeader(BYTE* pData, size_t nSize, USHORT setId, const std::vector<WORD>& attributes);

// The stored bytes of an entry name given in UTF-8: cp932 when every character has a cp932
// form (what Windows programs read), else the UTF-8 itself, flagged; FALSE for bytes that are
// not UTF-8.
BOOL EncodeCabinetName(const char* pszUtf8, std::string* pStored, BOOL* pIsUtf);
// The UTF-8 form of a stored name: UTF-8 when flagged, else cp932; FALSE for bytes that are not
// valid in their encoding.
BOOL DecodeCabinetName(const char* pszStored, BOOL isUtf, std::string* pUtf8);

// A DOS date and time as libgcab holds them (a date-time whose fields are the DOS ones); null
// when they name no valid date.
GDateTime* DosDateTimeToGDateTime(WORD date, WORD time);
// The DOS fields of such a date-time; 0 and 0 for null or a year the DOS form cannot hold.
void GDateTimeToDosDateTime(GDateTime* pDateTime, WORD* pDate, WORD* pTime);

// Writes every byte, going on after interruptions; FALSE on an error (errno tells which).
BOOL WriteAllBytes(int fd, const BYTE* pData, size_t nSize);
