// A conversion on a borrowed tool: open it, convert, close it.
#pragma once
#include "platform/win/WinTypes.h"

class QmpConverterImpl;

class QmpConverter {
public:
    explicit QmpConverter(QmpConverterImpl* pImpl) : m_pImpl(pImpl) {}
    virtual ~QmpConverter() = default;
    QmpConverter(const QmpConverter&) = delete;
    QmpConverter& operator=(const QmpConverter&) = delete;

    // Open, Run, then Close (also after a failed Run); Close's result when Run succeeded.
    virtual BOOL Convert(const char* pszSrc, const char* pszDst);
    virtual BOOL Open();
    // The tool's conversion of a single file, shown.
    virtual BOOL Run(const char* pszSrc, const char* pszDst);
    virtual BOOL Close();
    virtual QmpConverterImpl* GetImpl() { return m_pImpl; }

protected:
    QmpConverterImpl* m_pImpl;
};

class QmpConverterMultiple : public QmpConverter {
public:
    using QmpConverter::QmpConverter;
    // One file is converted and shown; several are converted quietly in order, up to the first
    // failure.
    virtual BOOL ConvertFiles(const char* src[], const char* dst[], int nCount);
};
