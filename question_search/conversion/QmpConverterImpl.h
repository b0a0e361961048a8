// The conversion tools: the sheet editor in its conversion mode for Word and Ichitaro, the HTML
// converter library for HTML. A converter borrows one of them for one conversion.
#pragma once
#include "platform/afx/String.h"
#include "sheet_editor/export/qmpcnv/QmpCnvApi.h"

class QmpConverterImpl {
public:
    explicit QmpConverterImpl(const char* pszToolPath) : m_strToolPath(pszToolPath) {}
    virtual ~QmpConverterImpl() = default;
    QmpConverterImpl(const QmpConverterImpl&) = delete;
    QmpConverterImpl& operator=(const QmpConverterImpl&) = delete;

    virtual BOOL Open() = 0;
    virtual BOOL Close() = 0;
    // The conversion of one file among several; no window is left open.
    virtual BOOL ConvertQuiet(const char* pszSrc, const char* pszDst) = 0;
    // The conversion of a single file, whose result is then shown.
    virtual BOOL ConvertAndShow(const char* pszSrc, const char* pszDst) = 0;
    virtual CString GetToolPath() const { return m_strToolPath; }
    // Runs the sheet editor with "/<switch> source destination" and waits for it to end; TRUE
    // when it exited with 0.
    virtual BOOL RunEditor(const char* pszSwitch, const char* pszSrc, const char* pszDst);

    // The command line of a run, as the trace shows it.
    static CString FormatCommandLine(const CString& strTool, const char* pszSwitch, const char* pszSrc,
                                     const char* pszDst);

protected:
    CString m_strToolPath;
};

class QmpConverterImplWord : public QmpConverterImpl {
public:
    using QmpConverterImpl::QmpConverterImpl;
    BOOL Open() override { return TRUE; }
    BOOL Close() override { return TRUE; }
    BOOL ConvertQuiet(const char* pszSrc, const char* pszDst) override { return RunEditor("wq", pszSrc, pszDst); }
    BOOL ConvertAndShow(const char* pszSrc, const char* pszDst) override { return RunEditor("w", pszSrc, pszDst); }
};

class QmpConverterImplTaro : public QmpConverterImpl {
public:
    using QmpConverterImpl::QmpConverterImpl;
    BOOL Open() override { return TRUE; }
    BOOL Close() override { return TRUE; }
    BOOL ConvertQuiet(const char* pszSrc, const char* pszDst) override { return RunEditor("tq", pszSrc, pszDst); }
    BOOL ConvertAndShow(const char* pszSrc, const char* pszDst) override { return RunEditor("t", pszSrc, pszDst); }
};

// The library is loaded by its absolute path at Open and freed at Close, at the latest when the
// tool goes.
class QmpConverterImplHtml : public QmpConverterImpl {
public:
    using QmpConverterImpl::QmpConverterImpl;
    ~QmpConverterImplHtml() override;
    BOOL Open() override;
    BOOL Close() override;
    BOOL ConvertQuiet(const char* pszSrc, const char* pszDst) override;
    // The page is opened with the desktop's opener after a good conversion.
    BOOL ConvertAndShow(const char* pszSrc, const char* pszDst) override;
    BOOL IsLoaded() const { return m_hLibrary != nullptr; }

private:
    void* m_hLibrary = nullptr;
    INIT_QMPCNV m_pInitQmpCnv = nullptr;
    QMP_TO_HTM m_pQmpToHtm = nullptr;
};
