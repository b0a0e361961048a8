/*
 * Carries out the conversions by one of two routes. RunEditor starts the sheet editor as a child
 * process with a switch and two paths, and blocks until it ends. The HTML tool instead loads a
 * library in Open, calls it through two entry points and unloads it in Close; ConvertQuiet refuses
 * to run unless the handle and both pointers are set.
 */
#include "question_search/conversion/QmpConverterImpl.h"

#include "platform/afxwin/ProcessWait.h"
#include "platform/afxwin/ShellApi.h"
#include "platform/win/DebugOutput.h"

#include <dlfcn.h>
#include <string>
#include <vector>

CString QmpConverterImpl::FormatCommandLine(const CString& strTool, const char* pszSwitch, const char* pszSrc,
                                            const char* pszDst) {
    CString line;
    line.Format("\"%s\" /%s \"%s\" \"%s\"", strTool.GetString(), pszSwitch, pszSrc, pszDst);
    return line;
}

BOOL QmpConverterImpl::RunEditor(const char* pszSwitch, const char* pszSrc, const char* pszDst) {
    if (!pszSwitch || !pszSrc || !pszDst) return FALSE;
    const CString strTool = GetToolPath();
    const CString line = FormatCommandLine(strTool, pszSwitch, pszSrc, pszDst);
    OutputDebugString("QmpConverterImpl::RunEditor : " + line + "\n");
    // The text above is for the trace only: the editor gets its arguments one by one, so blanks
    // and quotes in a path reach it as they are.
    const std::string program = strTool.GetString();
    std::string error;
    // The list begins with the program itself as argv[0]; for the switch "wq" the arguments after
    // it are /wq, the source and the destination.
    const int pid = StartChildProcess(program, {program, std::string("/") + pszSwitch, pszSrc, pszDst}, &error);
    if (pid < 0) {
        OutputDebugString(("QmpConverterImpl::RunEditor : " + error + "\n").c_str());
        return FALSE;
    }
    const ChildExit exit = AfxWaitForChildProcess(pid);
    // Both parts count: a child that did not exit normally is a failure whatever its status holds.
    return exit.bExited && exit.nStatus == 0;
}

QmpConverterImplHtml::~QmpConverterImplHtml() {
    Close();
}

BOOL QmpConverterImplHtml::Open() {
    // A repeated Open first frees the library already held, whose handle would otherwise be
    // overwritten and lost.
    Close();
    const CString strPath = GetToolPath();
    // Only an absolute path: a bare name would be looked for along the library path.
    if (strPath.IsEmpty() || strPath[0] != '/') return FALSE;
    m_hLibrary = ::dlopen(strPath, RTLD_NOW | RTLD_LOCAL);
    if (!m_hLibrary) return FALSE;
    m_pInitQmpCnv = reinterpret_cast<INIT_QMPCNV>(::dlsym(m_hLibrary, QMPCNV_ENTRY_INIT));
    m_pQmpToHtm = reinterpret_cast<QMP_TO_HTM>(::dlsym(m_hLibrary, QMPCNV_ENTRY_CONVERT));
    if (!m_pInitQmpCnv || !m_pQmpToHtm) {
        Close();
        return FALSE;
    }
    return TRUE;
}

BOOL QmpConverterImplHtml::Close() {
    if (m_hLibrary) ::dlclose(m_hLibrary);
    // Once the library is unloaded its entry points may no longer be called, so they are cleared
    // with the handle; this also makes a second Close harmless.
    m_hLibrary = nullptr;
    m_pInitQmpCnv = nullptr;
    m_pQmpToHtm = nullptr;
    return TRUE;
}

BOOL QmpConverterImplHtml::ConvertQuiet(const char* pszSrc, const char* pszDst) {
    if (!m_hLibrary || !m_pInitQmpCnv || !m_pQmpToHtm || !pszSrc || !pszDst) return FALSE;
    m_pInitQmpCnv();
    // The converter gets copies of its own.
    std::vector<char> src(pszSrc, pszSrc + std::char_traits<char>::length(pszSrc) + 1);
    // The + 1 takes in the terminating zero: "a.htm" fills six bytes.
    std::vector<char> dst(pszDst, pszDst + std::char_traits<char>::length(pszDst) + 1);
    return m_pQmpToHtm(src.data(), dst.data(), QMPCNV_DELETE_SOURCES) != 0;
}

BOOL QmpConverterImplHtml::ConvertAndShow(const char* pszSrc, const char* pszDst) {
    const BOOL bDone = ConvertQuiet(pszSrc, pszDst);
    // The opener's own result is ignored, so a page that fails to appear still counts as
    // converted.
    if (bDone) ShellExecute(nullptr, "open", pszDst, nullptr, nullptr, SW_SHOWNORMAL);
    return bDone;
}
