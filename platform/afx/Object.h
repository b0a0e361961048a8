// The root of the class library: run-time class information, dynamic creation and the
// registry of serialisable classes by name.
#pragma once
#include "platform/win/WinTypes.h"

// Forward declarations are enough for the references and pointers below, but a source file using
// IMPLEMENT_SERIAL needs the full CArchive, because that macro calls ReadObject.
class CArchive;
class CObject;

// Placeholder for diagnostic dumps; nothing is written anywhere.
class CDumpContext {};

// One static record describes each class that uses the macros below. They fill it by position, so
// reordering or inserting fields means changing QM_IMPLEMENT_RUNTIMECLASS and classCObject too.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF for classes that cannot be archived
    // Null for classes without dynamic creation; CreateObject then returns null.
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass; // registry chain

    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The registered class of that name, or null.
    static CRuntimeClass* FromName(const char* lpszClassName);
};

// Adds a class to the registry at static-initialisation time. Libraries holding registered
// classes are linked whole (qm_link_whole) so that no registration is dropped.
struct AFX_CLASSINIT {
    // Puts the record itself, not a copy, at the front of the chain, so it must have static
    // lifetime.
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

class CObject {
public:
    static CRuntimeClass classCObject;

    // A class that does not use the macros inherits its nearest ancestor's answer: a CList reports
    // CObject, and IsKindOf cannot tell it apart.
    virtual CRuntimeClass* GetRuntimeClass() const;
    // Virtual so that deleting through a base pointer, as CException::Delete does, runs the
    // derived destructor.
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}
    virtual void Dump(CDumpContext& dc) const;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Pastes the name twice: RUNTIME_CLASS(CFile) becomes (&CFile::classCFile). The name must
// therefore be a plain identifier without a namespace prefix.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the access level at public, so members that follow need their own label if they are to be
// private.
#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static CRuntimeClass class##class_name;                                                                  \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                                                           \
    DECLARE_DYNCREATE(class_name)                                                                            \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

// Belongs at namespace scope in exactly one source file per class, or the statics would be defined
// twice. The base must have a record of its own; just its address is taken, so the order in which
// files are initialised does not matter.
#define QM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                              \
    CRuntimeClass class_name::class##class_name = {#class_name, (int)sizeof(class_name),        wSchema,     \
                                                   pfnNew,      RUNTIME_CLASS(base_class_name), nullptr};    \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                                     \
        return RUNTIME_CLASS(class_name);                                                                    \
    }                                                                                                        \
    static AFX_CLASSINIT _qm_init_##class_name(RUNTIME_CLASS(class_name));

// The schema 0xFFFF and the null factory leave IsKindOf and FromName working, but the class is
// neither serialisable nor creatable by name.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    QM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

// Needs a default constructor for the new expression. The schema stays 0xFFFF, so IsSerializable
// still answers false.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    QM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// wSchema must differ from 0xFFFF, or IsSerializable would deny the class. The generated
// operator>> passes the expected class to ReadObject and casts the result without a check of its
// own.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                               \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    QM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)                \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb) {                                  \
        pOb = (class_name*)ar.ReadObject(RUNTIME_CLASS(class_name));                                         \
        return ar;                                                                                           \
    }
