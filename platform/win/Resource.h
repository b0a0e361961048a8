// Resources of a named type carried in the program's own file. The build puts each one into a
// section of the program (qm_add_named_resources) with an entry in the table "qm_resources";
// these calls find them there. The bytes stay where the loader mapped them: nothing is copied.
#pragma once
#include "platform/win/WinTypes.h"
#include "platform/win/GlobalMemory.h"

typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HRSRC__* HRSRC;

// One entry of the table, as the generated assembler file lays it out.
struct QM_NAMED_RESOURCE {
    const char* type;
    const char* name; // "#201" for the resource 201
    const BYTE* begin;
    const BYTE* end;
};

#ifndef MAKEINTRESOURCEA
#define MAKEINTRESOURCEA(i) ((LPSTR)(uintptr_t)((WORD)(i)))
#endif
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#endif
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)

// The program's own resource of the type and name (null module only); names and types compare
// without case, an integer name stands for "#<id>". Null when there is none.
HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
// The resource's data handle; null for a null resource.
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
// The resource's size in bytes; 0 for a null resource.
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
// The first byte of the resource; null for a null handle.
LPVOID LockResource(HGLOBAL hResData);

#define FindResource FindResourceA
