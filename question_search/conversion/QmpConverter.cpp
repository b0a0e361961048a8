/*
 * Brackets the work on a borrowed tool between Open and Close, so that a failed conversion closes
 * the tool as well. A null tool makes Open fail, which keeps the later steps from reaching it.
 */
#include "question_search/conversion/QmpConverter.h"

#include "question_search/conversion/QmpConverterImpl.h"

BOOL QmpConverter::Convert(const char* pszSrc, const char* pszDst) {
    if (!Open()) return FALSE;
    const BOOL bRun = Run(pszSrc, pszDst);
    const BOOL bClosed = Close();
    return bRun ? bClosed : FALSE;
}

BOOL QmpConverter::Open() {
    return m_pImpl ? m_pImpl->Open() : FALSE;
}

BOOL QmpConverter::Run(const char* pszSrc, const char* pszDst) {
    return m_pImpl ? m_pImpl->ConvertAndShow(pszSrc, pszDst) : FALSE;
}

BOOL QmpConverter::Close() {
    return m_pImpl ? m_pImpl->Close() : FALSE;
}

BOOL QmpConverterMultiple::ConvertFiles(const char* src[], const char* dst[], int nCount) {
    if (!Open()) return FALSE;
    if (nCount == 1) {
        if (!m_pImpl->ConvertAndShow(src[0], dst[0])) {
            Close();
            return FALSE;
        }
    } else {
        // With three files and a failure on the second, the third is not tried and the result is
        // FALSE whatever Close returns.
        for (int i = 0; i < nCount; ++i)
            if (!m_pImpl->ConvertQuiet(src[i], dst[i])) {
                Close();
                return FALSE;
            }
    }
    return Close();
}
