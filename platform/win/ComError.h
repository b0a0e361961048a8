// Result codes and the exception through which failed COM-style calls surface from smart pointers.
#pragma once
#include "platform/win/WinTypes.h"

#include <exception>
#include <string>

typedef LONG HRESULT;
typedef SHORT VARIANT_BOOL;

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_UNEXPECTED ((HRESULT)0x8000FFFFL)
#define E_ACCESSDENIED ((HRESULT)0x80070005L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)

#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

// Thrown by the smart-pointer wrappers when a call fails; callers catch it where a failure is
// expected and turn it into their own result.
class _com_error : public std::exception {
public:
    explicit _com_error(HRESULT hr, std::u16string description = std::u16string())
        : m_hr(hr), m_description(std::move(description)) {}
    HRESULT Error() const { return m_hr; }
    const std::u16string& Description() const { return m_description; }
    const char* what() const noexcept override { return "COM error"; }

private:
    HRESULT m_hr;
    std::u16string m_description;
};
