// Ids of the class library's own strings; their texts come with the layer (programs may give
// their own under the same ids).
#pragma once

#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_OPENFILE 0xF000
#define AFX_IDS_SAVEFILE 0xF001
#define AFX_IDS_ALLFILTER 0xF002
#define AFX_IDS_UNTITLED 0xF003
#define AFX_IDP_INVALID_FILENAME 0xF100
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF101
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF102
#define AFX_IDP_ASK_TO_SAVE 0xF103
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF104
#define AFX_IDP_FILE_TOO_LARGE 0xF105
#define AFX_IDP_FAILED_TO_START_PRINT 0xF106
#define AFX_IDP_FAILED_TO_LAUNCH_HELP 0xF107
#define AFX_IDP_INTERNAL_FAILURE 0xF108
#define AFX_IDP_COMMAND_FAILURE 0xF109
#define AFX_IDP_FAILED_MEMORY_ALLOC 0xF10A
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_FILE_NONE 0xF130
#define AFX_IDP_FILE_GENERIC 0xF131
#define AFX_IDS_OK 0xF200
#define AFX_IDS_CANCEL 0xF201

// Text with %1, %2 ... replaced by the arguments (the class library's AfxFormatString).
#include "platform/afx/String.h"
CString AfxFormatStrings(UINT nIDPrompt, const char* const* args, int nArgs);
CString AfxFormatString1(UINT nIDPrompt, const char* lpsz1);
CString AfxFormatString2(UINT nIDPrompt, const char* lpsz1, const char* lpsz2);
