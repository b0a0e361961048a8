// The output conversion of a search's print file into HTML, Word or Ichitaro. The manager lives
// on the caller's stack for one conversion; where the tools lie comes from the convert assist,
// which it borrows.
#pragma once
#include "platform/win/WinTypes.h"

class CWnd;
class ConvDestPathCreator;
class QmpConvertAssistForProduct;
class QmpConverterImpl;

class QmpConvertManager {
public:
    // The conversion kinds: the index of ConvertOne and ConvertMany.
    enum { kHtml = 0, kWord = 1, kTaro = 2 };

    QmpConvertManager(QmpConvertAssistForProduct* pAssist, CWnd* pOwner) : m_pAssist(pAssist), m_pOwner(pOwner) {}
    virtual ~QmpConvertManager() = default;
    QmpConvertManager(const QmpConvertManager&) = delete;
    QmpConvertManager& operator=(const QmpConvertManager&) = delete;

    // Several print files into numbered destinations, quietly.
    virtual BOOL ConvertMany(const char* printFiles[], int nCount, int nIndex);
    // One print file into a destination the teacher chooses; TRUE when it was converted.
    virtual BOOL ConvertOne(const char* pszPrintFile, int nIndex);
    // The tool and the namer of a kind; both untouched for an unknown index.
    virtual void CreateConverter(QmpConverterImpl** ppTool, ConvDestPathCreator** ppNamer, int nIndex);

protected:
    QmpConvertAssistForProduct* m_pAssist;
    CWnd* m_pOwner;
};
