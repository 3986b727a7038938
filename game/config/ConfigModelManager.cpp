#include "game/config/ConfigModelManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Debug.h"
#include "game/config/Reflection.h"
#include "game/config/ReflectionConvert.h"

using nlohmann::json;

namespace {

const char* kProcessData = "[ConfigModelManager.ProcessConfigModelData] ";
const char* kProcessItem = "[ConfigModelManager.ProcessConfigModelItem] ";
const char* kProcessRefs = "[ConfigModelManager.ProcessConfigModelItemReferences] ";

// A JSON scalar as a reflection value: bool, int (when it fits 32 bits), float or text.
std::optional<ReflectionValue> JsonScalar(const json& j) {
    switch (j.type()) {
        case json::value_t::boolean: return ReflectionValue(j.get<bool>());
        case json::value_t::number_integer: {
            const auto v = j.get<int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return ReflectionValue(static_cast<int>(v));
            return ReflectionValue(static_cast<float>(v));
        }
        case json::value_t::number_unsigned: {
            const auto v = j.get<uint64_t>();
            if (v <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return ReflectionValue(static_cast<int>(v));
            return ReflectionValue(static_cast<float>(v));
        }
        case json::value_t::number_float: {
            const double d = j.get<double>();
            if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max())) return std::nullopt;
            return ReflectionValue(static_cast<float>(d));
        }
        case json::value_t::string: return ReflectionValue(j.get<std::string>());
        default: return std::nullopt;
    }
}

// The cell converted to the field's type: arrays element by element (a single value
// becomes one element; text is split at every ","), other fields by the usual conversions.
std::optional<ReflectionValue> CellValue(const json& cell, const ConfigModelFieldInfo& field) {
    if (field.isArray && cell.is_array()) {
        const ValueKind element = ElementKind(field.kind);
        std::vector<ReflectionValue> pieces;
        pieces.reserve(cell.size());
        for (const auto& e : cell) {
            auto scalar = JsonScalar(e);
            if (!scalar) return std::nullopt;
            auto converted = ReflectionConvert::Convert(*scalar, element);
            if (!converted) return std::nullopt;
            pieces.push_back(std::move(*converted));
        }
        switch (field.kind) {
            case ValueKind::BoolArray: {
                std::vector<bool> out;
                for (auto& p : pieces) out.push_back(std::get<bool>(p));
                return ReflectionValue(std::move(out));
            }
            case ValueKind::IntArray: {
                std::vector<int> out;
                for (auto& p : pieces) out.push_back(std::get<int>(p));
                return ReflectionValue(std::move(out));
            }
            case ValueKind::FloatArray: {
                std::vector<float> out;
                for (auto& p : pieces) out.push_back(std::get<float>(p));
                return ReflectionValue(std::move(out));
            }
            default: {
                std::vector<std::string> out;
                for (auto& p : pieces) out.push_back(std::move(std::get<std::string>(p)));
                return ReflectionValue(std::move(out));
            }
        }
    }
    auto scalar = JsonScalar(cell);
    if (!scalar) return std::nullopt;
    return ReflectionConvert::Convert(*scalar, field.kind);
}

// The deepest nesting of arrays and objects in a JSON text (brackets inside strings do
// not count). A pass over the text is far cheaper than a parser callback, which costs
// time proportional to an object's size at each of its ends.
int NestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The id text of a raw reference value ("" when it is no id).
std::string RefId(const json& raw) {
    if (raw.is_string()) return raw.get<std::string>();
    if (raw.is_number() || raw.is_boolean()) {
        if (auto s = JsonScalar(raw)) return ReflectionConvert::ToText(*s);
    }
    return {};
}

const char* TypeText(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        default: return "string";
    }
}

// The id of a referenced record, or "" for an empty reference.
std::string TargetId(const ObjectRef& ref) {
    if (!ref) return {};
    const MemberInfo* id = ref.type->FindMember("id");
    if (!id || id->valueKind != ValueKind::String) return {};
    return std::get<std::string>(id->get(ref.ptr));
}

using OJ = nlohmann::ordered_json;

// A field value as JSON for Serialize; null when absent (empty text, empty list, no target).
nlohmann::ordered_json FieldJson(const ReflectionValue& v) {
    return std::visit(
        [](const auto& x) -> nlohmann::ordered_json {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<X, std::string>) {
                return x.empty() ? OJ(nullptr) : OJ(x);
            } else if constexpr (std::is_same_v<X, ObjectRef>) {
                std::string id = TargetId(x);
                return id.empty() ? OJ(nullptr) : OJ(id);
            } else if constexpr (std::is_same_v<X, std::vector<ObjectRef>>) {
                OJ arr = OJ::array();
                for (const auto& r : x)
                    if (std::string id = TargetId(r); !id.empty()) arr.push_back(id);
                return arr.empty() ? OJ(nullptr) : arr;
            } else if constexpr (std::is_same_v<X, bool> || std::is_same_v<X, int> || std::is_same_v<X, float>) {
                return OJ(x);
            } else {
                if (x.empty()) return nullptr;
                OJ arr = OJ::array();
                for (const auto& e : x) arr.push_back(static_cast<typename X::value_type>(e));
                return arr;
            }
        },
        v);
}

}  // namespace

std::shared_ptr<const ConfigModelTable> ConfigModelManager::FindTable(const std::string& typeFullName) {
    auto it = configModel.find(typeFullName);
    return it == configModel.end() ? nullptr : it->second;
}

void ConfigModelManager::StoreTable(const std::string& typeFullName, std::shared_ptr<ConfigModelTable> table) {
    auto [it, added] = configModel.insert_or_assign(typeFullName, std::move(table));
    (void)it;
    if (added) configModelOrder.push_back(typeFullName);
}

void ConfigModelManager::Clear() {
    configModel.clear();
    configModelOrder.clear();
    typeFieldInfoMap.clear();
    typeFieldReferenceIdMap.clear();
    Initialised = false;
    IsRemote = false;
    Version = 0;
    RemoteConfigModelUri.clear();
}

std::shared_ptr<IConfigModel> ConfigModelManager::GetConfigModelObject(const std::string& typeFullName, const std::string& id) {
    if (id.empty() || !ConfigModelTypeRegistry::Find(typeFullName)) return nullptr;
    auto table = FindTable(typeFullName);
    if (!table) return nullptr;
    const auto* record = table->Find(id);
    return record ? *record : nullptr;
}

std::vector<std::shared_ptr<IConfigModel>> ConfigModelManager::FindWithProperty(const std::string& typeFullName,
                                                                               const std::string& propertyName,
                                                                               const ReflectionValue& value, bool firstOnly) {
    std::vector<std::shared_ptr<IConfigModel>> out;
    const ConfigModelTypeInfo* type = ConfigModelTypeRegistry::Find(typeFullName);
    if (!type || propertyName.empty()) return out;
    const MemberInfo* accessor = Reflection::GetMemberInfo(type->reflected, propertyName);
    if (!accessor || accessor->kind != MemberKind::Property) return out;
    auto wanted = ReflectionConvert::Convert(value, accessor->valueKind, accessor->objectType);
    if (!wanted) return out;
    auto table = FindTable(typeFullName);
    if (!table) return out;
    for (const auto& record : table->Rows()) {
        ObjectRef obj = type->toObject(record);
        const ReflectionValue v = accessor->get(obj.ptr);
        const bool equal = accessor->valueKind == ValueKind::Object
                               ? TargetId(std::get<ObjectRef>(v)) == TargetId(std::get<ObjectRef>(*wanted))
                               : ReflectionConvert::ToText(v) == ReflectionConvert::ToText(*wanted) && v.index() == wanted->index();
        if (!equal) continue;
        out.push_back(record);
        if (firstOnly) break;
    }
    return out;
}

std::shared_ptr<IConfigModel> ConfigModelManager::GetConfigModelObjectWithProperty(const std::string& typeFullName,
                                                                                   const std::string& propertyName,
                                                                                   const ReflectionValue& value) {
    auto found = FindWithProperty(typeFullName, propertyName, value, true);
    return found.empty() ? nullptr : found.front();
}

bool ConfigModelManager::SetConfigModelObject(const std::string& sheetName, const std::string& id, const std::string& propertyName,
                                              const std::string& propertyValue) {
    const std::string fullName = std::string(ConfigModelTypeRegistry::Namespace) + "CM" + sheetName;
    const ConfigModelTypeInfo* type = ConfigModelTypeRegistry::Find(fullName);
    auto record = GetConfigModelObject(fullName, id);
    if (!type || !record) return false;
    return Reflection::SetInstanceMember(type->toObject(record), propertyName, ReflectionValue(propertyValue));
}

bool ConfigModelManager::ProcessConfigModel(const std::string& text) {
    if (!ProcessConfigModelData(text)) {
        OnError.Raise(std::string("error processing config model data"));
        return false;
    }
    Initialised = true;
    OnInit.Raise();
    return true;
}

bool ConfigModelManager::ProcessConfigModelData(const std::string& text) {
    if (text.empty()) return false;
    configModel.clear();
    configModelOrder.clear();
    typeFieldInfoMap.clear();
    typeFieldReferenceIdMap.clear();

    if (NestingDepth(text) > MaxDocumentDepth) {
        rf::Debug::LogError(std::string(kProcessData) + "config model data is nested deeper than " +
                            std::to_string(MaxDocumentDepth) + " levels; export the model again from its sheets");
        return false;
    }
    const json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_array()) {
        rf::Debug::LogError(std::string(kProcessData) +
                            "config model data is not a JSON array of sheets; check the file is a plain (decompressed) model");
        return false;
    }
    for (const auto& item : document) {
        if (!item.is_object()) {
            rf::Debug::LogError(std::string(kProcessData) + "configModelItem is not Dictionary<string, object>");
            return false;
        }
        if (!item.contains("name") || !item.contains("structure") || !item.contains("items")) {
            rf::Debug::LogError(std::string(kProcessData) + "configModelItemDictionary does not contain name, structure or items");
            return false;
        }
        const json& name = item["name"];
        if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
            rf::Debug::LogError(std::string(kProcessData) + "configModelItemName is null or empty");
            return false;
        }
        const json& items = item["items"];
        bool itemsOk = items.is_array();
        if (itemsOk)
            for (const auto& row : items)
                if (!row.is_object() && !row.is_null()) itemsOk = false;
        if (!item["structure"].is_object() || !itemsOk) {
            rf::Debug::LogError(std::string(kProcessData) + "configModelItemDictionary structure or items are not right type");
            return false;
        }
        ProcessConfigModelItem(name.get<std::string>(), items);
    }
    for (const std::string& typeName : configModelOrder) {
        const ConfigModelTypeInfo* type = ConfigModelTypeRegistry::Find(typeName);
        if (type) ProcessConfigModelItemReferences(*type, *configModel[typeName]);
    }
    typeFieldReferenceIdMap.clear();
    return true;
}

void ConfigModelManager::ProcessConfigModelItem(const std::string& name, const json& items) {
    const std::string fullName = std::string(ConfigModelTypeRegistry::Namespace) + "CM" + name;
    const ConfigModelTypeInfo* type = ConfigModelTypeRegistry::Find(fullName);
    if (!type) {
        rf::Debug::LogError(std::string(kProcessItem) + fullName + " class is missing");
        return;
    }
    auto table = std::make_shared<ConfigModelTable>();
    table->Reserve(items.size());
    int row = 0;
    bool fieldsRecorded = false;
    for (const auto& entry : typeFieldInfoMap)
        if (entry.first == fullName) fieldsRecorded = true;
    for (const auto& item : items) {
        if (item.is_null()) {
            rf::Debug::LogWarning(std::string(kProcessItem) + "missing data in " + name + ", row " + std::to_string(row++));
            continue;
        }
        ++row;
        if (!fieldsRecorded) {
            typeFieldInfoMap.emplace_back(fullName, type->fields);
            fieldsRecorded = true;
        }

        std::shared_ptr<IConfigModel> record = type->create();
        ObjectRef obj = type->toObject(record);
        for (const ConfigModelFieldInfo& field : type->fields) {
            auto cell = item.find(field.name);
            if (cell == item.end()) continue;
            if (field.isReference) {
                typeFieldReferenceIdMap[fullName + field.name + record->Id()] = *cell;
                continue;
            }
            if (auto value = CellValue(*cell, field)) field.member->set(obj.ptr, *value);
        }
        if (record->Id().empty()) continue;
        const std::string id = record->Id();
        if (!table->Add(std::move(record)))
            rf::Debug::LogWarning(std::string(kProcessItem) + "duplicated item " + id);
    }
    StoreTable(fullName, std::move(table));
}

void ConfigModelManager::ProcessConfigModelItemReferences(const ConfigModelTypeInfo& type, const ConfigModelTable& records) {
    for (const auto& record : records.Rows()) {
        ObjectRef obj;
        for (const ConfigModelFieldInfo& field : type.fields) {
            if (!field.isReference) continue;
            auto raw = typeFieldReferenceIdMap.find(type.fullName + field.name + record->Id());
            if (raw == typeFieldReferenceIdMap.end()) continue;
            if (!obj) obj = type.toObject(record);
            const ConfigModelTypeInfo* target = ConfigModelTypeRegistry::Find(field.referencedType);
            auto targetTable = target ? FindTable(target->fullName) : nullptr;
            auto resolve = [&](const json& idValue) -> ObjectRef {
                const std::string id = RefId(idValue);
                const auto* found = targetTable && !id.empty() ? targetTable->Find(id) : nullptr;
                if (found) return target->toObject(*found);
                rf::Debug::LogWarning(std::string(kProcessRefs) + field.name + " reference is missing for " + type.fullName +
                                      " object with id " + record->Id());
                return {};
            };
            if (field.kind == ValueKind::Object) {
                field.member->set(obj.ptr, ReflectionValue(resolve(raw->second)));
            } else {
                std::vector<ObjectRef> list;
                if (raw->second.is_array()) {
                    for (const auto& e : raw->second) list.push_back(resolve(e));
                } else {
                    list.push_back(resolve(raw->second));
                }
                field.member->set(obj.ptr, ReflectionValue(std::move(list)));
            }
        }
    }
}

std::string ConfigModelManager::Serialize() {
    nlohmann::ordered_json document = nlohmann::ordered_json::array();
    for (const auto& [fullName, fields] : typeFieldInfoMap) {
        const ConfigModelTypeInfo* type = ConfigModelTypeRegistry::Find(fullName);
        if (!type) continue;
        nlohmann::ordered_json sheet;
        sheet["name"] = type->sheetName;
        nlohmann::ordered_json structure = nlohmann::ordered_json::object();
        for (const auto& f : fields) {
            if (f.isReference) {
                const ConfigModelTypeInfo* target = ConfigModelTypeRegistry::Find(f.referencedType);
                std::string text = "string," + (target ? target->sheetName : std::string());
                structure[f.name] = f.isArray ? text + "[]" : text;
            } else if (f.isArray) {
                structure[f.name] = std::string(TypeText(ElementKind(f.kind))) + "[]";
            } else {
                structure[f.name] = TypeText(f.kind);
            }
        }
        sheet["structure"] = structure;
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        if (auto table = FindTable(fullName)) {
            for (const auto& record : table->Rows()) {
                ObjectRef obj = type->toObject(record);
                nlohmann::ordered_json row = nlohmann::ordered_json::object();
                for (const auto& f : fields) {
                    OJ v = FieldJson(f.member->get(obj.ptr));
                    if (!v.is_null()) row[f.name] = std::move(v);
                }
                rows.push_back(std::move(row));
            }
        }
        sheet["items"] = std::move(rows);
        document.push_back(std::move(sheet));
    }
    return document.dump(4, ' ', false, json::error_handler_t::replace);
}

void ConfigModelManager::LogConfigModel() {
    rf::Debug::LogWarning("[ConfigModelManager.LogConfigModel] Config Model");
    for (const std::string& fullName : configModelOrder) {
        const ConfigModelTypeInfo* type = ConfigModelTypeRegistry::Find(fullName);
        if (!type) continue;
        rf::Debug::LogWarning(type->name);
        for (const auto& record : configModel[fullName]->Rows()) {
            const ObjectRef obj = type->toObject(record);
            for (const auto& f : type->fields) {
                const ReflectionValue v = Reflection::GetValueFromPath(obj, f.name);
                if (const auto* ref = std::get_if<ObjectRef>(&v)) {
                    rf::Debug::LogWarning(f.name + ": ->" + TargetId(*ref));
                } else if (const auto* refs = std::get_if<std::vector<ObjectRef>>(&v)) {
                    rf::Debug::LogWarning(f.name + ":");
                    for (const auto& r : *refs) rf::Debug::LogWarning("\t->" + TargetId(r));
                } else if (IsArrayKind(KindOf(v))) {
                    rf::Debug::LogWarning(f.name + ":");
                    std::visit(
                        [](const auto& list) {
                            using L = std::decay_t<decltype(list)>;
                            if constexpr (std::is_same_v<L, std::vector<bool>> || std::is_same_v<L, std::vector<int>> ||
                                          std::is_same_v<L, std::vector<float>> || std::is_same_v<L, std::vector<std::string>>) {
                                for (const auto& e : list)
                                    rf::Debug::LogWarning("\t" + ReflectionConvert::ToText(
                                                                     ReflectionValue(static_cast<typename L::value_type>(e))));
                            }
                        },
                        v);
                } else {
                    rf::Debug::LogWarning(f.name + ": " + ReflectionConvert::ToText(v));
                }
            }
        }
    }
}
