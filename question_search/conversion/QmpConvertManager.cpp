/*
 * Takes a print file to its chosen output in one call. CreateConverter picks a tool and the
 * matching namer by index, the namer settles the destination, and a converter then drives the
 * tool. The destination comes before the tool is opened, so a cancelled dialog returns FALSE with
 * no conversion started.
 */
#include "question_search/conversion/QmpConvertManager.h"

#include "question_search/conversion/ConvDestPathCreator.h"
#include "question_search/conversion/QmpConverter.h"
#include "question_search/conversion/QmpConverterImpl.h"
#include "question_search/output/QmpConvertAssist.h"

#include <memory>
#include <vector>

// The caller owns both objects. Without an assist the pointers also stay as they came, so callers
// set them to null first and test them afterwards.
void QmpConvertManager::CreateConverter(QmpConverterImpl** ppTool, ConvDestPathCreator** ppNamer, int nIndex) {
    if (!ppTool || !ppNamer || !m_pAssist) return;
    CString path;
    switch (nIndex) {
    case kHtml:
        m_pAssist->GetConverterDllPath(path);
        *ppNamer = new ConvDestPathCreatorHtml;
        *ppTool = new QmpConverterImplHtml(path);
        break;
    case kWord:
        m_pAssist->GetEditorExePath(path);
        *ppNamer = new ConvDestPathCreatorWord;
        *ppTool = new QmpConverterImplWord(path);
        break;
    case kTaro:
        m_pAssist->GetEditorExePath(path);
        *ppNamer = new ConvDestPathCreatorTaro;
        *ppTool = new QmpConverterImplTaro(path);
        break;
    default:
        break;
    }
}

BOOL QmpConvertManager::ConvertOne(const char* pszPrintFile, int nIndex) {
    QmpConverterImpl* pTool = nullptr;
    ConvDestPathCreator* pNamer = nullptr;
    CreateConverter(&pTool, &pNamer, nIndex);
    std::unique_ptr<QmpConverterImpl> tool(pTool);
    std::unique_ptr<ConvDestPathCreator> namer(pNamer);
    if (!tool || !namer || !pszPrintFile) return FALSE;
    // The converter borrows the tool; declared after the owning pointer, it is destroyed before
    // it.
    QmpConverter converter(tool.get());
    const CString destination = namer->AskDestinationPath(m_pOwner);
    if (destination.IsEmpty()) return FALSE;
    return converter.Convert(pszPrintFile, destination);
}

BOOL QmpConvertManager::ConvertMany(const char* printFiles[], int nCount, int nIndex) {
    QmpConverterImpl* pTool = nullptr;
    ConvDestPathCreator* pNamer = nullptr;
    CreateConverter(&pTool, &pNamer, nIndex);
    std::unique_ptr<QmpConverterImpl> tool(pTool);
    std::unique_ptr<ConvDestPathCreator> namer(pNamer);
    if (!tool || !namer || !printFiles || nCount <= 0) return FALSE;
    QmpConverterMultiple converter(tool.get());
    CStringArray paths;
    if (!namer->CreateDestinationPaths(m_pOwner, paths, nCount)) return FALSE;
    // The destinations are raw pointers into the strings held by copies. That vector is filled
    // completely before the first pointer is taken, since growing it later could move the strings,
    // and it has to outlive the conversion.
    std::vector<CString> copies;
    std::vector<const char*> destinations;
    for (int i = 0; i < paths.GetSize(); ++i) copies.push_back(paths[i]);
    for (const CString& s : copies) destinations.push_back(s.GetString());
    return converter.ConvertFiles(printFiles, destinations.data(), nCount);
}
