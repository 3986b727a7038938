/*
 * Builds typed, linked records from a JSON array of sheets and serves them by type name and id.
 * Init picks a source by version: a compressed download, or the cached file and then the shipped
 * one. The loaders hand their text to Accept, which parses it, caches it and raises OnInit.
 * Parsing takes two passes: sheets first become tables while their reference cells wait as raw
 * ids, then those ids are resolved into links between records. Loading runs in routines, so a
 * RoutineManager instance must exist before Init is called.
 */
#include "game/config/ConfigModelManager.h"

#include <simdjson.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Settings.h"
#include "game/config/ConfigPaths.h"
#include "game/config/ConfigFiles.h"
#include "game/config/ConfigUtils.h"
#include "game/config/LzfCodec.h"
#include "game/config/Reflection.h"
#include "game/config/ReflectionConvert.h"
#include "game/flow/RoutineManager.h"

using nlohmann::json;

namespace {

const char* kProcessData = "[ConfigModelManager.ProcessConfigModelData] ";
const char* kProcessItem = "[ConfigModelManager.ProcessConfigModelItem] ";
const char* kProcessRefs = "[ConfigModelManager.ProcessConfigModelItemReferences] ";

using simdjson::dom::element;
using simdjson::dom::element_type;

// A JSON scalar as a reflection value: bool, int (when it fits 32 bits), float or text.
std::optional<ReflectionValue> JsonScalar(const element& j) {
    // The value_unsafe calls skip simdjson's error check, which is sound only because each one
    // sits under the case that has just established the element's type.
    switch (j.type()) {
        case element_type::BOOL:
            return ReflectionValue(bool(j.get_bool().value_unsafe()));
        case element_type::INT64: {
            const int64_t v = j.get_int64().value_unsafe();
            // An integer outside the int range is kept as a float instead of being refused, at the
            // cost of precision: 3000000000 exceeds 2147483647 and becomes a float close to 3e9.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return ReflectionValue(static_cast<int>(v));
            return ReflectionValue(static_cast<float>(v));
        }
        case element_type::UINT64:
            // simdjson reports UINT64 only for integers too large for int64, so an int can't hold
            // any value that arrives here and no range test is needed.
            return ReflectionValue(static_cast<float>(j.get_uint64().value_unsafe()));
        case element_type::DOUBLE: {
            const double d = j.get_double().value_unsafe();
            // Casting a double beyond float's range is undefined, so such a number yields no
            // value: 1e39 is refused, 1e38 passes. The negated form of the test would refuse a NaN
            // as well.
            if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()))
                return std::nullopt;
            return ReflectionValue(static_cast<float>(d));
        }
        case element_type::STRING:
            return ReflectionValue(std::string(j.get_string().value_unsafe()));
        // Null, arrays and objects have no scalar form. Callers take the empty result as "no
        // value" and leave the field alone.
        default:
            return std::nullopt;
    }
}

// Builds a typed list by passing each entry through JsonScalar and then the usual conversion. E
// must be the C++ type that belongs to the element kind, because std::get throws on any other
// alternative.
template <class E>
std::optional<ReflectionValue> ArrayOf(const simdjson::dom::array& cell, ValueKind element) {
    std::vector<E> out;
    out.reserve(cell.size());
    for (const auto e : cell) {
        auto scalar = JsonScalar(e);
        // One entry without a value, such as a null, rejects the whole list, so a field gets
        // either every entry of its cell or nothing. An empty array passes and gives an empty
        // list.
        if (!scalar) return std::nullopt;
        auto converted = ReflectionConvert::Convert(*scalar, element);
        if (!converted) return std::nullopt;
        out.push_back(std::move(std::get<E>(*converted)));
    }
    return ReflectionValue(std::move(out));
}

// The cell converted to the field's type: arrays element by element (a single value
// becomes one element; text is split at every ","), other fields by the usual conversions.
std::optional<ReflectionValue> CellValue(const element& cell, const ConfigModelFieldInfo& field) {
    if (field.isArray && cell.is_array()) {
        const auto list = cell.get_array().value_unsafe();
        const ValueKind element = ElementKind(field.kind);
        switch (field.kind) {
            case ValueKind::BoolArray:
                return ArrayOf<bool>(list, element);
            case ValueKind::IntArray:
                return ArrayOf<int>(list, element);
            case ValueKind::FloatArray:
                return ArrayOf<float>(list, element);
            default:
                return ArrayOf<std::string>(list, element);
        }
    }
    // An array or object cell meant for a plain field also ends up here; JsonScalar has no value
    // for it, so the field keeps what it had.
    auto scalar = JsonScalar(cell);
    if (!scalar) return std::nullopt;
    return ReflectionConvert::Convert(*scalar, field.kind);
}

// Writes a cell already of the field's plain type straight into the field at `address`
// (the usual case); false, writing nothing, when the cell needs the general conversion.
bool WriteDirect(const element& cell, ValueKind kind, void* address) {
    // The address must point to an object of exactly the type that kind names, since the casts
    // below are unchecked. The switch goes by the cell's own type and compares it with the
    // field's, so an integer cell for a float field returns false and takes the longer route
    // through CellValue.
    switch (cell.type()) {
        case element_type::STRING:
            if (kind != ValueKind::String) return false;
            static_cast<std::string*>(address)->assign(cell.get_string().value_unsafe());
            return true;
        case element_type::BOOL:
            if (kind != ValueKind::Bool) return false;
            *static_cast<bool*>(address) = cell.get_bool().value_unsafe();
            return true;
        case element_type::INT64: {
            if (kind != ValueKind::Int) return false;
            const int64_t v = cell.get_int64().value_unsafe();
            // An integer too wide for int is passed on to the general conversion, where JsonScalar
            // turns it into a float first.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
            *static_cast<int*>(address) = static_cast<int>(v);
            return true;
        }
        case element_type::DOUBLE: {
            if (kind != ValueKind::Float) return false;
            const double d = cell.get_double().value_unsafe();
            if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max())) return false;
            *static_cast<float*>(address) = static_cast<float>(d);
            return true;
        }
        default:
            return false;
    }
}

// The id text of a raw reference value ("" when it is no id).
std::string RefId(const element& raw) {
    if (raw.is_string()) return std::string(raw.get_string().value_unsafe());
    // Tables are searched by text, so a numeric or boolean id is turned into text here. An id
    // written as the number 12 becomes the int 12 and then its text form before the lookup.
    if (raw.is_number() || raw.is_bool()) {
        if (auto s = JsonScalar(raw)) return ReflectionConvert::ToText(*s);
    }
    return {};
}

// The ids a reference cell holds: one, or a list.
ConfigModelManager::RawReference ReadReference(const element& raw) {
    // A single cell gives exactly one entry in ids, even if that entry is "", which is why the
    // reference pass may call front() whenever isList is false. An empty array gives isList with
    // no ids.
    ConfigModelManager::RawReference ref;
    if (raw.is_array()) {
        ref.isList = true;
        const simdjson::dom::array list = raw.get_array().value_unsafe();
        for (const auto e : list) ref.ids.push_back(RefId(e));
    } else {
        ref.ids.push_back(RefId(raw));
    }
    return ref;
}

// The type word Serialize writes into a sheet's structure. Array fields pass their element kind
// and add "[]" themselves; kinds other than bool, int and float read as "string".
const char* TypeText(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool:
            return "bool";
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        default:
            return "string";
    }
}

// The id of a referenced record, or "" for an empty reference.
std::string TargetId(const ObjectRef& ref) {
    if (!ref) return {};
    const MemberInfo* id = ref.type->FindMember("id");
    // Without the kind check std::get would throw for a type whose id member is not text. Such a
    // record counts as having no id.
    if (!id || id->valueKind != ValueKind::String) return {};
    return std::get<std::string>(id->get(ref.ptr));
}

using OJ = nlohmann::ordered_json;

// A field value as JSON for Serialize; null when absent (empty text, empty list, no target).
nlohmann::ordered_json FieldJson(const ReflectionValue& v) {
    // Visits whichever alternative the value holds. Serialize leaves out the key for a null
    // result, so null here means "write nothing", while false and 0 are real values and are kept.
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
                // References without an id are left out of the list, and a list that loses all its
                // entries this way counts as absent, just like an empty one.
                return arr.empty() ? OJ(nullptr) : arr;
            } else if constexpr (std::is_same_v<X, bool> || std::is_same_v<X, int> || std::is_same_v<X, float>) {
                return OJ(x);
            } else {
                if (x.empty()) return nullptr;
                OJ arr = OJ::array();
                // The cast names the element type, so an entry of a vector<bool> becomes a plain
                // bool whatever its iterator yields.
                for (const auto& e : x) arr.push_back(static_cast<typename X::value_type>(e));
                return arr;
            }
        },
        v);
}

}  // namespace

// Gives null for a type that has no table loaded. The caller shares ownership, so a table it
// already holds outlives a Clear or a reload.
std::shared_ptr<const ConfigModelTable> ConfigModelManager::FindTable(const std::string& typeFullName) {
    auto it = configModel.find(typeFullName);
    return it == configModel.end() ? nullptr : it->second;
}

void ConfigModelManager::StoreTable(const std::string& typeFullName, std::shared_ptr<ConfigModelTable> table) {
    auto [it, added] = configModel.insert_or_assign(typeFullName, std::move(table));
    (void)it;
    // The order list gets a name only on its first insertion. A sheet stored again therefore keeps
    // its earlier place and is visited once by the reference pass and by LogConfigModel.
    if (added) configModelOrder.push_back(typeFullName);
}

// Returns the manager to its unloaded state. The adminModel member and the saved version setting
// are left as they are, so a later LoadConfigModel still compares against the last cached version.
void ConfigModelManager::Clear() {
    configModel.clear();
    configModelOrder.clear();
    typeFieldInfoMap.clear();
    pendingReferences.clear();
    Initialised = false;
    IsRemote = false;
    Version = 0;
    RemoteConfigModelUri.clear();
}

std::shared_ptr<IConfigModel> ConfigModelManager::GetConfigModelObject(const std::string& typeFullName,
                                                                       const std::string& id) {
    // An empty id or an unregistered type name is answered with null before any table is touched,
    // the same answer as for an id that isn't in the table.
    if (id.empty() || !ConfigModelTypeRegistry::Find(typeFullName)) return nullptr;
    auto table = FindTable(typeFullName);
    if (!table) return nullptr;
    const auto* record = table->Find(id);
    return record ? *record : nullptr;
}

// Scans the table row by row and returns matches in table order, or an empty list when the type,
// the property, the conversion or the table is not there. The wanted value is converted once to
// the property's own type, so text from a caller can be compared with a typed property.
std::vector<std::shared_ptr<IConfigModel>> ConfigModelManager::FindWithProperty(const std::string& typeFullName,
                                                                                const std::string& propertyName,
                                                                                const ReflectionValue& value,
                                                                                bool firstOnly) {
    std::vector<std::shared_ptr<IConfigModel>> out;
    const ConfigModelTypeInfo* type = ConfigModelTypeRegistry::Find(typeFullName);
    if (!type || propertyName.empty()) return out;
    const MemberInfo* accessor = Reflection::GetMemberInfo(type->reflected, propertyName);
    // Only members registered as properties qualify; another kind of member with the same name
    // gives an empty result.
    if (!accessor || accessor->kind != MemberKind::Property) return out;
    auto wanted = ReflectionConvert::Convert(value, accessor->valueKind, accessor->objectType);
    if (!wanted) return out;
    auto table = FindTable(typeFullName);
    if (!table) return out;
    for (const auto& record : table->Rows()) {
        ObjectRef obj = type->toObject(record);
        const ReflectionValue v = accessor->get(obj.ptr);
        // References are equal when their targets have the same id, so two empty references match
        // as well. Other values must agree in both text and variant alternative, which keeps
        // values of different types apart even if they print alike.
        const bool equal =
            accessor->valueKind == ValueKind::Object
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

// Takes the short sheet name, unlike the lookups above that need the full type name: "Item" is
// searched as the registry namespace followed by "CMItem". The change is made on the loaded record
// in memory; the cached file is not rewritten, so a reload brings back the value from the text.
bool ConfigModelManager::SetConfigModelObject(const std::string& sheetName, const std::string& id,
                                              const std::string& propertyName, const std::string& propertyValue) {
    const std::string fullName = std::string(ConfigModelTypeRegistry::Namespace) + "CM" + sheetName;
    const ConfigModelTypeInfo* type = ConfigModelTypeRegistry::Find(fullName);
    auto record = GetConfigModelObject(fullName, id);
    if (!type || !record) return false;
    return Reflection::SetInstanceMember(type->toObject(record), propertyName, ReflectionValue(propertyValue));
}

// Loads text the caller already has. Unlike Accept it neither writes the cache nor changes
// IsRemote or the saved version, and it raises OnError itself on failure.
bool ConfigModelManager::ProcessConfigModel(const std::string& text) {
    if (!ProcessConfigModelData(text)) {
        OnError.Raise(std::string("error processing config model data"));
        return false;
    }
    Initialised = true;
    OnInit.Raise();
    return true;
}

// Replaces the loaded model with the one in the text. The earlier tables are dropped before
// parsing starts, so they are gone even when the result is false. A malformed sheet ends the load
// at once, while a well-formed sheet with no registered class is only logged and passed over.
bool ConfigModelManager::ProcessConfigModelData(const std::string& text) {
    if (text.empty()) return false;
    configModel.clear();
    configModelOrder.clear();
    typeFieldInfoMap.clear();
    pendingReferences.clear();

    // The parser owns the memory that every element below points into, so it has to live until the
    // last sheet is processed. Raw references copy their ids into strings and don't depend on it.
    simdjson::dom::parser parser;
    element document;
    // Allocating by hand is what sets the nesting limit; parse then reports DEPTH_ERROR for a
    // deeper document, which gets its own message ahead of the general check.
    simdjson::error_code error = parser.allocate(text.size(), MaxDocumentDepth);
    if (!error) error = parser.parse(text).get(document);
    if (error == simdjson::DEPTH_ERROR) {
        rf::Debug::LogError(std::string(kProcessData) + "config model data is nested deeper than " +
                            std::to_string(MaxDocumentDepth) + " levels; export the model again from its sheets");
        return false;
    }
    if (error || !document.is_array()) {
        rf::Debug::LogError(std::string(kProcessData) + "config model data is not a JSON array of sheets (" +
                            (error ? simdjson::error_message(error) : "another JSON value") +
                            "); check the file is a plain (decompressed) model");
        return false;
    }
    const simdjson::dom::array sheets = document.get_array().value_unsafe();  // a copy: the result is a temporary
    for (const element item : sheets) {
        if (!item.is_object()) {
            rf::Debug::LogError(std::string(kProcessData) + "configModelItem is not Dictionary<string, object>");
            return false;
        }
        element name, structure, items;
        // Each get returns an error code, where nonzero means failure, so the first absent key
        // stops the chain and rejects the sheet.
        if (item["name"].get(name) || item["structure"].get(structure) || item["items"].get(items)) {
            rf::Debug::LogError(std::string(kProcessData) +
                                "configModelItemDictionary does not contain name, structure or items");
            return false;
        }
        if (!name.is_string() || name.get_string().value_unsafe().empty()) {
            rf::Debug::LogError(std::string(kProcessData) + "configModelItemName is null or empty");
            return false;
        }
        bool itemsOk = items.is_array();
        if (itemsOk) {
            const simdjson::dom::array rows = items.get_array().value_unsafe();
            // Null rows are let through on purpose: ProcessConfigModelItem logs them with their
            // row number and carries on. Any other non-object row rejects the whole document.
            for (const element row : rows)
                if (!row.is_object() && !row.is_null()) itemsOk = false;
        }
        // The structure only has to be an object. Its contents are not read, because field names
        // and types come from the registered type.
        if (!structure.is_object() || !itemsOk) {
            rf::Debug::LogError(std::string(kProcessData) +
                                "configModelItemDictionary structure or items are not right type");
            return false;
        }
        ProcessConfigModelItem(std::string(name.get_string().value_unsafe()), items);
    }
    // References are resolved only after all sheets are stored, since a sheet may point to one
    // that comes later in the document or to itself. Names in this list were put there by
    // StoreTable, so the lookup by name finds an existing table.
    for (const std::string& typeName : configModelOrder) {
        const ConfigModelTypeInfo* type = ConfigModelTypeRegistry::Find(typeName);
        if (type) ProcessConfigModelItemReferences(*type, *configModel[typeName]);
    }
    pendingReferences.clear();
    return true;
}

// Turns one sheet into a table. For each row it matches cells to fields, creates a record, fills
// its plain fields and sets its reference cells aside, and the finished table is stored at the
// end. Items must be an array of objects or nulls, which ProcessConfigModelData has checked.
void ConfigModelManager::ProcessConfigModelItem(const std::string& name, const element& itemsElement) {
    const std::string fullName = std::string(ConfigModelTypeRegistry::Namespace) + "CM" + name;
    const ConfigModelTypeInfo* type = ConfigModelTypeRegistry::Find(fullName);
    if (!type) {
        rf::Debug::LogError(std::string(kProcessItem) + fullName + " class is missing");
        return;
    }
    const auto items = itemsElement.get_array().value_unsafe();
    auto table = std::make_shared<ConfigModelTable>();
    table->Reserve(items.size());
    int row = 0;
    bool fieldsRecorded = false;
    // A sheet name can occur twice in a document, and a second entry here would make Serialize
    // write the type twice.
    for (const auto& entry : typeFieldInfoMap)
        if (entry.first == fullName) fieldsRecorded = true;
    const std::vector<ConfigModelFieldInfo>& fields = type->fields;
    const size_t fieldCount = fields.size();
    // Types without reference fields skip all the bookkeeping for waiting references, and their
    // pending list stays empty.
    const bool hasReferences =
        std::any_of(fields.begin(), fields.end(), [](const ConfigModelFieldInfo& f) { return f.isReference; });
    // A sheet given again replaces the earlier one, its waiting references included.
    std::vector<std::optional<RawReference>>& pending = pendingReferences[fullName];
    pending.clear();
    if (hasReferences) pending.reserve(items.size() * fieldCount);
    // Slots are reused from row to row without being cleared. The present flags tell which of them
    // belong to the current row, so a slot may be read only when its flag is set.
    std::vector<element> slots(fieldCount);
    std::vector<bool> present(fieldCount);
    std::vector<std::optional<RawReference>> rowReferences(hasReferences ? fieldCount : 0);
    for (const element item : items) {
        if (item.is_null()) {
            // The logged number counts from 0 and includes null rows: for null, object, null the
            // warnings name rows 0 and 2.
            rf::Debug::LogWarning(std::string(kProcessItem) + "missing data in " + name + ", row " +
                                  std::to_string(row++));
            continue;
        }
        ++row;
        // The type is recorded at its first row that isn't null, so a sheet with no such row does
        // not appear in the output of Serialize.
        if (!fieldsRecorded) {
            typeFieldInfoMap.emplace_back(fullName, fields);
            fieldsRecorded = true;
        }
        // Each field's cell; a key given twice keeps its last value. Exports write the cells
        // in column order, so the field after the last match is tried first.
        std::fill(present.begin(), present.end(), false);
        simdjson::dom::object cells;
        if (item.get(cells)) continue;  // rows were checked to be objects or null
        size_t next = 0;
        for (const auto [key, value] : cells) {
            // Example with fields id, name, cost and cells id, cost: id matches field 0 and sets
            // next to 1; cost is compared with name, fails, and the scan from 0 finds it at 2. A
            // key that matches no field is ignored and leaves next unchanged.
            size_t f = next;
            if (f >= fieldCount || fields[f].name != key)
                for (f = 0; f < fieldCount && fields[f].name != key;) ++f;
            if (f == fieldCount) continue;
            slots[f] = value;
            present[f] = true;
            next = f + 1;
        }
        // The record starts with the values its type creates, and a field without a cell in the
        // row keeps them.
        std::shared_ptr<IConfigModel> record = type->create();
        ObjectRef obj = type->toObject(record);
        for (size_t f = 0; f < fieldCount; ++f) {
            const ConfigModelFieldInfo& field = fields[f];
            // Clearing comes before the present test because the entry may still hold a reference
            // from an earlier row, which would otherwise be attached to this record.
            if (field.isReference) rowReferences[f].reset();
            if (!present[f]) continue;
            const element& cell = slots[f];
            if (field.isReference) {
                // Only the ids are copied now, as the table they point to may not have been read
                // yet.
                rowReferences[f] = ReadReference(cell);
                continue;
            }
            // Tries the cheap write in place first, then the general conversion. A cell that
            // neither can handle leaves the field at its created value, without a warning.
            if (field.member->address && WriteDirect(cell, field.kind, field.member->address(obj.ptr))) continue;
            if (auto value = CellValue(cell, field)) {
                // Where the member offers take, the converted value is moved in, which spares
                // copying long texts and lists.
                if (field.member->take)
                    field.member->take(obj.ptr, std::move(*value));
                else
                    field.member->set(obj.ptr, *value);
            }
        }
        // A record without an id can't be looked up or referenced, so its row is dropped here
        // along with its reference cells.
        if (record->Id().empty()) continue;
        // The size before Add is the position the new record gets: with two records stored, the
        // next one lands at index 2. A duplicate of the first record's id is pointed back to index
        // 0 instead.
        long index = static_cast<long>(table->size());
        if (!table->Add(std::move(record))) {
            rf::Debug::LogWarning(std::string(kProcessItem) + "duplicated item " + record->Id());
            // The dropped row's reference cells still land on the kept record of its id.
            index = table->IndexOf(record->Id());
        }
        if (!hasReferences) continue;
        // Pending is a flat grid with one block of fieldCount entries per record. With 3 fields,
        // field 1 of record 2 sits at 2 * 3 + 1 = 7. Growing it for each record keeps the blocks
        // in step with the table's rows.
        pending.resize(table->size() * fieldCount);
        // Only reference cells present in this row are written, so a duplicate row that lacks one
        // leaves the kept record's entry as it was.
        for (size_t f = 0; f < fieldCount; ++f)
            if (rowReferences[f]) pending[static_cast<size_t>(index) * fieldCount + f] = std::move(rowReferences[f]);
    }
    StoreTable(fullName, std::move(table));
}

// Second pass for one type: walks the table and its grid of waiting references side by side and
// sets each link. It reads the tables through FindTable, so all sheets must be stored before it
// runs.
void ConfigModelManager::ProcessConfigModelItemReferences(const ConfigModelTypeInfo& type,
                                                          const ConfigModelTable& records) {
    auto waiting = pendingReferences.find(type.fullName);
    if (waiting == pendingReferences.end() || waiting->second.empty()) return;
    const std::vector<std::optional<RawReference>>& pending = waiting->second;
    const size_t fieldCount = type.fields.size();
    // Each reference field's target type and table, found once for all rows.
    std::vector<const ConfigModelTypeInfo*> targets(fieldCount, nullptr);
    // Holding the tables as shared pointers keeps them alive for the whole loop. An entry stays
    // null if the field is no reference, its target type is unregistered or the target's sheet
    // wasn't loaded.
    std::vector<std::shared_ptr<const ConfigModelTable>> targetTables(fieldCount);
    for (size_t f = 0; f < fieldCount; ++f) {
        if (!type.fields[f].isReference) continue;
        targets[f] = ConfigModelTypeRegistry::Find(type.fields[f].referencedType);
        if (targets[f]) targetTables[f] = FindTable(targets[f]->fullName);
    }
    const auto& rows = records.Rows();
    // The second condition keeps a row from being read unless its whole block lies inside the
    // grid: row 1 with 3 fields needs at least 6 entries.
    for (size_t r = 0; r < rows.size() && (r + 1) * fieldCount <= pending.size(); ++r) {
        const std::shared_ptr<IConfigModel>& record = rows[r];
        ObjectRef obj;
        for (size_t f = 0; f < fieldCount; ++f) {
            const std::optional<RawReference>& raw = pending[r * fieldCount + f];
            // A cell that was absent leaves the field untouched and logs nothing, whereas a cell
            // that was present but held no usable id goes on to resolve and is warned about.
            if (!raw) continue;
            const ConfigModelFieldInfo& field = type.fields[f];
            if (!obj) obj = type.toObject(record);
            const ConfigModelTypeInfo* target = targets[f];
            const ConfigModelTable* targetTable = targetTables[f].get();
            // Gives the linked record, or an empty reference with a warning if the id is empty or
            // unknown or the target has no table. A found record implies that target is set,
            // because the table was looked up through it.
            auto resolve = [&](const std::string& id) -> ObjectRef {
                const auto* found = targetTable && !id.empty() ? targetTable->Find(id) : nullptr;
                if (found) return target->toObject(*found);
                rf::Debug::LogWarning(std::string(kProcessRefs) + field.name + " reference is missing for " +
                                      type.fullName + " object with id " + record->Id());
                return {};
            };
            const RawReference& ref = *raw;
            if (field.kind == ValueKind::Object) {
                // A list in a single-reference cell names no one record.
                field.member->set(obj.ptr, ReflectionValue(resolve(ref.isList ? std::string() : ref.ids.front())));
            } else {
                std::vector<ObjectRef> list;
                list.reserve(ref.ids.size());
                // Unresolved ids keep their place as empty references, so positions match the
                // cell: "a", "x", "b" with "x" unknown gives three entries, the middle one empty.
                for (const std::string& id : ref.ids) list.push_back(resolve(id));
                field.member->set(obj.ptr, ReflectionValue(std::move(list)));
            }
        }
    }
}

// Writes the loaded records back in the layout ProcessConfigModelData reads, with sheets in the
// order their types were first recorded. References go out as ids again, and values FieldJson
// reports as null are left out of their row.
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
                // A reference is described by its target's sheet: for a sheet named Item the text
                // is "string,Item", or "string,Item[]" for a list.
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
    // Indents by four spaces and leaves non-ASCII text unescaped. The replace handler puts a
    // replacement character where a string is not valid UTF-8; the default handler would throw
    // instead.
    return document.dump(4, ' ', false, json::error_handler_t::replace);
}

// Dumps every table in stored order, one line per field and one indented line per list entry.
// References are shown by their target's id only, so records that point to each other can't send
// it round in circles.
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
                // Both reference forms are tested before the general list case, whose visitor has
                // no branch that prints a list of references.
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
                            // The visitor has to compile for every alternative of the variant, so
                            // the ones that are not plain lists get an empty body.
                            if constexpr (std::is_same_v<L, std::vector<bool>> || std::is_same_v<L, std::vector<int>> ||
                                          std::is_same_v<L, std::vector<float>> ||
                                          std::is_same_v<L, std::vector<std::string>>) {
                                for (const auto& e : list) {
                                    // Appended, not "\t" + text: g++ 12 warns falsely on that form.
                                    std::string line(1, '\t');
                                    line += ReflectionConvert::ToText(
                                        ReflectionValue(static_cast<typename L::value_type>(e)));
                                    rf::Debug::LogWarning(line);
                                }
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

// ---- loading ---------------------------------------------------------------------------

namespace {

const char* kLoadRemote = "[ConfigModelManager.LoadRemoteConfigModel] ";
const char* kLoadLocal = "[ConfigModelManager.LoadLocalConfigModel] ";

}  // namespace

// Entry point for loading. The address is stored before LoadConfigModel runs, since that builds
// the download address from it. A cache folder that can't be created is logged and loading goes
// on, and adminModel changes only if a runtime model was found.
void ConfigModelManager::Init(const std::string& remoteConfigModelUri, int version) {
    RemoteConfigModelUri = remoteConfigModelUri;
    std::error_code ec;
    std::filesystem::create_directories(ConfigPaths::ConfigModelCacheFolder(), ec);
    if (ec)
        rf::Debug::LogError("[ConfigModelManager.Init] cannot create the config model cache folder " +
                            ConfigPaths::ConfigModelCacheFolder() + ": " + ec.message() + " (check --data-dir)");
    if (auto model = ConfigUtils::LoadRuntimeConfigModel()) adminModel = std::move(*model);
    LoadConfigModel(version);
}

// Compares the requested version with the one last cached. With 7 saved, a request for 8 downloads
// and so does a request for 6, as any difference counts. If nothing is saved the default is 0, so
// version 0 goes straight to the local files.
void ConfigModelManager::LoadConfigModel(int version) {
    Version = version;
    const int saved = rf::Settings::GetInt(VersionSettingsKey, 0);
    if (saved != Version) {
        rf::Debug::Log("[ConfigModelManager.LoadConfigModel] version " + std::to_string(Version) +
                       " is different to current one " + std::to_string(saved) + ", loading remotely");
        LoadRemoteConfigModel(ConfigPaths::ConfigModelDownloadUri(RemoteConfigModelUri, Version));
    } else {
        rf::Debug::Log("[ConfigModelManager.LoadConfigModel] version " + std::to_string(Version) +
                       " is equal to current one " + std::to_string(saved) + ", loading locally");
        StartRoutine(LoadLocalConfigModel());
    }
}

void ConfigModelManager::LoadRemoteConfigModel(const std::string& uri) {
    StartRoutine(LoadRemoteConfigModelRoutine(uri));
}

// Hands the routine to the running RoutineManager. If there is none, or it refuses, the routine
// doesn't run and the only sign is the log line; neither OnInit nor OnError is raised.
void ConfigModelManager::StartRoutine(rf::Routine routine) {
    RoutineManager* runner = RoutineManager::Instance();
    if (!runner || !runner->StartExternalRoutine(std::move(routine)))
        rf::Debug::LogError(
            "[ConfigModelManager] no routine runner to load the config model on (start an engine first)");
}

// Downloads, decompresses and accepts a model; every failure on the way leads to the local
// fallback at the end. The address is taken by value so that the routine keeps its own copy while
// suspended. The manager must outlive the routine, which uses its members after resuming.
rf::Routine ConfigModelManager::LoadRemoteConfigModelRoutine(std::string uri) {
    rf::Debug::Log(std::string(kLoadRemote) + "loading remote config model from " + uri);
    rf::HttpClient* client = rf::HttpClient::Current();
    if (!client) {
        rf::Debug::LogWarning(std::string(kLoadRemote) + "no HTTP client (create an rf::HttpClient)");
    } else {
        rf::HttpRequestSpec spec;
        spec.url = uri;
        spec.timeoutSeconds = RemoteTimeoutSeconds;
        // The download has its own limit, separate from MaxModelTextBytes below, because a small
        // compressed body can expand to a much larger text.
        spec.maxBodyBytes = MaxDownloadBytes;
        std::shared_ptr<rf::HttpRequest> request = client->Send(std::move(spec));
        co_await rf::WaitForRequest(request);
        if (request->isNetworkError() || request->isHttpError()) {
            rf::Debug::LogWarning(std::string(kLoadRemote) + request->error());
        } else {
            std::string text;
            // An empty body skips decompression and is reported by the empty text check below, as
            // is a body that failed to decompress.
            if (!request->body().empty()) {
                std::string error;
                // A body that does not decompress counts as an empty one.
                if (auto plain = LzfCodec::Decompress(request->body(), error, MaxModelTextBytes))
                    text = std::move(*plain);
                else
                    rf::Debug::LogWarning(std::string(kLoadRemote) + uri + ": " + error);
            }
            if (text.empty()) {
                rf::Debug::LogError(std::string(kLoadRemote) + "null or empty remote config model data");
            } else if (Accept(text, true)) {
                // Accept has already raised OnInit, so the routine must end here; going on would
                // load the local model over the new one.
                co_return;
            } else {
                // Unusable text never replaces a good cache nor counts as this version.
                rf::Debug::LogWarning(std::string(kLoadRemote) + "unusable remote config model from " + uri);
            }
        }
    }
    rf::Debug::LogWarning(std::string(kLoadRemote) + "falling back to local config model");
    // The local load is started as a routine of its own and this one ends without waiting for it.
    // It uses the Version set by LoadConfigModel, so the fallback looks for local files of the
    // requested version.
    StartRoutine(LoadLocalConfigModel());
}

// Tries the cached file first and the shipped one second, both for the current Version. It ends
// with OnInit from Accept or with OnError, and OnError comes only after the shipped copy has
// failed too.
rf::Routine ConfigModelManager::LoadLocalConfigModel() {
    const std::string cached = ConfigPaths::CachedConfigModelFile(Version);
    std::error_code ec;
    if (std::filesystem::exists(cached, ec)) {
        rf::Debug::Log(std::string(kLoadLocal) + "loading cached config model");
        // A file that can't be read becomes empty text and takes the same path as a damaged one.
        const std::string text = ReadWholeFile(cached).value_or("");
        if (!text.empty() && Accept(text, false)) co_return;
        // A damaged cache must not hide the shipped copy.
        rf::Debug::LogWarning(std::string(kLoadLocal) + "cached config model " + cached +
                              " is unusable; using the shipped one");
    }
    rf::Debug::Log(std::string(kLoadLocal) + "loading local config model");
    const std::string shipped = ConfigPaths::ShippedConfigModelFile(Version);
    ShippedText read;
    co_await ReadShippedText(shipped, MaxModelTextBytes, read);
    // The error is examined before the text, so a failed read is reported with its own cause and
    // not as empty data.
    if (!read.error.empty()) {
        FailLocal(read.missing ? "missing streaming assets config model file" : read.error);
        co_return;
    }
    const std::string text = std::move(read.text);
    if (text.empty()) {
        FailLocal("null or empty streaming assets config model data");
        co_return;
    }
    if (!Accept(text, false)) OnError.Raise(std::string("error processing config model data"));
}

// Logs with the loader's prefix but raises OnError with the bare message, so listeners get the
// text without the log tag.
void ConfigModelManager::FailLocal(const std::string& message) {
    rf::Debug::LogError(std::string(kLoadLocal) + message);
    OnError.Raise(message);
}

// Common end of the remote and local loaders. Processing comes first so that text that fails it is
// not cached. The flags are set and the cache is written before OnInit, so listeners find the
// manager ready. A failed cache write is logged but doesn't change the result.
bool ConfigModelManager::Accept(const std::string& text, bool remote) {
    if (!ProcessConfigModelData(text)) return false;
    IsRemote = remote;
    CacheConfigModelData(text);
    Initialised = true;
    OnInit.Raise();
    return true;
}

void ConfigModelManager::CacheConfigModelData(const std::string& text) {
    rf::Debug::Log("[ConfigModelManager.CacheConfigModelData] caching config model data with version " +
                   std::to_string(Version));
    const std::string path = ConfigPaths::CachedConfigModelFile(Version);
    const std::string error = WriteFileAtomically(path, text);
    // Leaving early keeps the old saved version. With 7 saved and 8 just loaded, it stays 7, so
    // the next request for 8 differs from it and downloads again.
    if (!error.empty()) {
        rf::Debug::LogError("[ConfigModelManager.CacheConfigModelData] " + error);
        return;
    }
    // The version counts as obtained only once its text is on disk.
    rf::Settings::SetInt(VersionSettingsKey, Version);
}
