// CObject and the runtime-class records: each framework class can name itself, say what it derives
// from and, when declared dynamically creatable, make a new object of itself from its record.
#pragma once

#include "platform/win32.h"

// Gives classes a run-time identity beside the language's own: a static CRuntimeClass record per
// class, linked to the record of its base. A DECLARE macro goes into the class and the matching
// IMPLEMENT macro into one source file, where it defines the record and GetRuntimeClass. Objects
// reach their record through that virtual method, so a class without the macros answers as its
// nearest base that has them.
class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    // Null for classes set up with IMPLEMENT_DYNAMIC, which therefore cannot be made from their
    // record.
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    // A new object of the class, or null when the class cannot be made dynamically.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
    virtual void AssertValid() const {}

    static CRuntimeClass classCObject;

protected:
    CObject() = default;

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

// RUNTIME_CLASS(CMenu) becomes &CMenu::classCMenu. As the name is pasted, it has to be the bare
// class name without a namespace.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves public access in force for whatever follows it in the class.
#define DECLARE_DYNAMIC(class_name)                                                                                    \
public:                                                                                                                \
    static CRuntimeClass class##class_name;                                                                            \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                                  \
    DECLARE_DYNAMIC(class_name)                                                                                        \
    static CObject* CreateObject();

// The initialisers are constants, so the records are ready before any constructor of a global
// object runs, whatever the order of the source files.
#define SCRIVELARK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, create)                                         \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, create,  \
                                                   RUNTIME_CLASS(base_class_name)};                                    \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                 \
    SCRIVELARK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

// Needs a default constructor. The object comes from new and belongs to the caller.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                               \
    CObject* class_name::CreateObject() { return new class_name; }                                                     \
    SCRIVELARK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)
