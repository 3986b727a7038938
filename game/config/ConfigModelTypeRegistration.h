#pragma once
// Builds the registry entry of a record type from its Boost.Describe member list. Include
// where record types are registered, next to their declarations.
#include <memory>
#include <string>
#include <utility>

#include "game/config/ConfigModelTypeRegistry.h"
#include "game/config/ReflectionDescribe.h"

// The entry of record type T (with `T::FullName` in the "Zandor.Config.Model." namespace):
// its names, factory and fields in declaration order, and its reflected type with one
// read-only accessor property per field.
template <class T>
ConfigModelTypeInfo MakeConfigModelType(const std::string& module = ReflectionRegistry::GameModule) {
    ReflectedType& reflected = const_cast<ReflectedType&>(RegisterReflectedType<T>(T::FullName, module));
    if (!reflected.FindMember("Id")) AddAccessorProperties(reflected);
    ConfigModelTypeInfo info;
    info.fullName = T::FullName;
    info.name = info.fullName.substr(std::string(ConfigModelTypeRegistry::Namespace).size());
    info.sheetName = info.name.substr(2);
    info.reflected = &reflected;
    info.create = [] { return std::make_shared<T>(); };
    info.toObject = [type = &reflected](const std::shared_ptr<IConfigModel>& record) {
        auto typed = std::static_pointer_cast<T>(record);
        return ObjectRef{type, typed.get(), std::move(typed)};  // braced: get() runs first
    };
    for (const auto& m : reflected.members) {
        if (m.kind != MemberKind::Field || m.isStatic) continue;
        ConfigModelFieldInfo f;
        f.name = m.name;
        f.kind = m.valueKind;
        f.isArray = IsArrayKind(m.valueKind);
        f.isReference = m.valueKind == ValueKind::Object || m.valueKind == ValueKind::ObjectArray;
        f.referencedType = f.isReference ? m.objectType : nullptr;
        f.member = &m;
        info.fields.push_back(f);
    }
    return info;
}
