#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/config/IConfigModel.h"
#include "game/config/ReflectionRegistry.h"

// One field of a record type, in declaration (column) order.
struct ConfigModelFieldInfo {
    std::string name;
    ValueKind kind = ValueKind::None;  // the field's kind (Object/ObjectArray for references)
    bool isArray = false;
    bool isReference = false;                       // a reference or an array of references
    const ReflectedType* referencedType = nullptr;  // the record type a reference points to
    const MemberInfo* member = nullptr;             // reads and writes the field
};

// A record type of the config model: names, factory and fields.
struct ConfigModelTypeInfo {
    std::string fullName;   // "Zandor.Config.Model.CMGamePieces"
    std::string name;       // "CMGamePieces"
    std::string sheetName;  // "GamePieces"
    const ReflectedType* reflected = nullptr;
    std::function<std::shared_ptr<IConfigModel>()> create;
    // The record as a reflection object that keeps it alive.
    std::function<ObjectRef(const std::shared_ptr<IConfigModel>&)> toObject;
    std::vector<ConfigModelFieldInfo> fields;
};

// The record types built into the game (sheet name → `CM` + name).
class ConfigModelTypeRegistry {
public:
    static constexpr const char* Namespace = "Zandor.Config.Model.";

    // Every record type, in registration order. Entries never move, so pointers to them stay valid.
    static const std::deque<ConfigModelTypeInfo>& All();
    // Adds a record type made by MakeConfigModelType<T>() (ConfigModelTypeRegistration.h);
    // a type already present is left as it is.
    static const ConfigModelTypeInfo& Add(ConfigModelTypeInfo info);
    // The type by full dotted name, or nullptr.
    static const ConfigModelTypeInfo* Find(const std::string& fullName);
    // The type of a reflected type, or nullptr when it is not a record type.
    static const ConfigModelTypeInfo* Find(const ReflectedType* reflected);

private:
    static std::deque<ConfigModelTypeInfo>& Types();
};
