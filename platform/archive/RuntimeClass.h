// CRuntimeClass: the name, schema, base class and factory of a serializable class, and the
// process-wide table of classes an archive may create by name.
#pragma once

#include <cstdint>
#include <string_view>

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    std::uint32_t m_wSchema;         // the versionable flag 0x80000000 may be set; the low 16 bits are stored
    CObject* (*m_pfnCreateObject)(); // null for classes that cannot be created by name
    const CRuntimeClass* m_pBaseClass;

    bool IsDerivedFrom(const CRuntimeClass* base) const;
    CObject* CreateObject() const;

    // Adds a class to the table (idempotent); FromName finds a registered class by exact name.
    static void Register(const CRuntimeClass* cls);
    static const CRuntimeClass* FromName(std::string_view name);
};

constexpr std::uint32_t VERSIONABLE_SCHEMA = 0x80000000u;

// Declares the runtime class of a serializable class (inside its class body).
#define DECLARE_SERIAL(class_name)                                                                           \
public:                                                                                                      \
    static const CRuntimeClass class##class_name;                                                            \
    static const CRuntimeClass* ThisClass() {                                                                \
        return &class##class_name;                                                                           \
    }                                                                                                        \
    const CRuntimeClass* GetRuntimeClass() const override {                                                  \
        return &class##class_name;                                                                           \
    }                                                                                                        \
    static CObject* CreateObject();

// Defines it (in the class's source file).
#define IMPLEMENT_SERIAL(class_name, base_name, schema)                                                      \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    const CRuntimeClass class_name::class##class_name = {#class_name, schema, &class_name::CreateObject,     \
                                                         &base_name::class##base_name};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)
