#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "game/config/ReflectionValue.h"

namespace rf {
class Component;
}

enum class MemberKind { Field, Property, Method };

// One parameter of a reflected method.
struct ParamInfo {
    ValueKind kind = ValueKind::None;
    const ReflectedType* objectType = nullptr;
};

// A field, property or method of a reflected type. Accessors take the object's address
// (ignored for static members). Values handed to `set` and `invoke` are already converted
// to the member's kinds.
struct MemberInfo {
    std::string name;
    MemberKind kind = MemberKind::Field;
    bool isStatic = false;
    ValueKind valueKind = ValueKind::None;                   // a field's or property's kind, a method's result kind
    const ReflectedType* objectType = nullptr;               // for Object and ObjectArray kinds
    std::function<ReflectionValue(void*)> get;               // fields and properties
    std::function<void(void*, const ReflectionValue&)> set;  // empty for read-only members
    // The same as `set`, moving the value in (instance fields of the record types; else empty).
    std::function<void(void*, ReflectionValue&&)> take;
    // The address of an instance field of a plain kind (bool, int, float, text and their
    // arrays) inside the object, so loaders can write it without a variant; else nullptr.
    void* (*address)(void*) = nullptr;
    std::vector<ParamInfo> params;                                                      // methods
    std::function<ReflectionValue(void*, const std::vector<ReflectionValue>&)> invoke;  // methods
};

// An addressable type: its names and members in declaration order (fields, then static
// fields, then properties, then methods).
struct ReflectedType {
    std::string fullName;  // the dotted name types are looked up by
    std::string module;    // the module it belongs to ("Ringfall" for the game's own types)
    std::vector<MemberInfo> members;
    // The typed address of a component of this type, or nullptr (component types only).
    std::function<void*(rf::Component*)> fromComponent;

    // The first member with exactly the name, or nullptr.
    const MemberInfo* FindMember(const std::string& name) const {
        for (const auto& m : members)
            if (m.name == name) return &m;
        return nullptr;
    }
};

// The registry of addressable types. Types are registered once (record types and the
// game's components register themselves on first use); lookups never create entries.
class ReflectionRegistry {
public:
    static constexpr const char* GameModule = "Ringfall";

    // The type by C++ type, or nullptr when it was never registered.
    template <class T>
    static const ReflectedType* Find() {
        EnsureBuiltIns();
        auto it = ByTypeIndex().find(std::type_index(typeid(T)));
        return it == ByTypeIndex().end() ? nullptr : it->second.get();
    }
    // The type by full name: first among the game's own types, then in any module. A name
    // qualified as "Class, Module, ..." looks in that module only.
    static const ReflectedType* Find(const std::string& name);
    // The registered type for the C++ type, creating an empty entry when new; the
    // registration helpers fill it.
    template <class T>
    static ReflectedType& Entry(const std::string& fullName, const std::string& module) {
        ReflectedType& type = *Placeholder<T>();
        if (type.fullName.empty()) {
            type.fullName = fullName;
            type.module = module;
        }
        return type;
    }
    // A placeholder entry for a type named before its registration (so references can
    // point at it); later registration fills the same entry.
    template <class T>
    static ReflectedType* Placeholder() {
        auto& slot = ByTypeIndex()[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<ReflectedType>();
            All().push_back(slot);
        }
        return slot.get();
    }

private:
    static void EnsureBuiltIns();
    static std::map<std::type_index, std::shared_ptr<ReflectedType>>& ByTypeIndex();
    static std::vector<std::shared_ptr<ReflectedType>>& All();
};
