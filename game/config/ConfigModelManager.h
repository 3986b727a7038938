#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/config/ConfigAdminModel.h"
#include "game/config/ConfigModelTable.h"
#include "game/config/ConfigModelTypeRegistry.h"
#include "game/config/IConfigModel.h"
#include "game/config/ReflectionValue.h"

namespace simdjson::dom {
class element;
}

// The config model: typed record tables authored in spreadsheets (one sheet per record
// type, one row per record), served by type and id. One model per process; processing a
// new document replaces it as a whole, and records handed out earlier leave it.
class ConfigModelManager {
public:
    // The model was processed.
    static inline rf::Event<> OnInit;
    // The model was not obtained or not processed; the argument says why.
    static inline rf::Event<const std::string&> OnError;

    static constexpr const char* VersionSettingsKey = "zandor:config:model:version";
    // Documents nested deeper than this are rejected (a model needs five levels).
    static constexpr int MaxDocumentDepth = 64;

    static inline std::string RemoteConfigModelUri;
    static inline int Version = 0;
    // True after a successful processing; a failed later processing leaves it set.
    static inline bool Initialised = false;
    static inline bool IsRemote = false;

    // Stores the base address, creates the model cache folder, loads the settings record
    // and loads the model of the version (network once per version, else cache, else shipped).
    static void Init(const std::string& remoteConfigModelUri, int version);
    // Downloads the version when it differs from the one last cached, else reads it locally.
    static void LoadConfigModel(int version);
    // Starts the download of the model at the full address.
    static void LoadRemoteConfigModel(const std::string& uri);
    // The settings record loaded by Init.
    static const ConfigAdminModel& AdminModel() { return adminModel; }

    static constexpr float RemoteTimeoutSeconds = 3.0f;
    // Caps on a download and on the text it decompresses to.
    static constexpr size_t MaxDownloadBytes = 16u * 1024u * 1024u;
    static constexpr size_t MaxModelTextBytes = 64u * 1024u * 1024u;

    // The records of type T in row order, or none when no sheet of T was loaded.
    // Warning: keep the result in a variable before iterating it; a range-for over
    // `*GetConfigModel<T>()` walks a destroyed temporary.
    template <class T>
    static std::optional<ConfigTable<T>> GetConfigModel() {
        auto table = FindTable(T::FullName);
        if (!table) return std::nullopt;
        return ConfigTable<T>(std::move(table));
    }
    // The records of the type named by its full name, or nullptr.
    static std::shared_ptr<const ConfigModelTable> GetConfigModel(const std::string& typeFullName) {
        return FindTable(typeFullName);
    }
    // The record, or nullptr when the type is no record type, the id is empty or absent.
    static std::shared_ptr<IConfigModel> GetConfigModelObject(const std::string& typeFullName, const std::string& id);
    template <class T>
    static std::shared_ptr<T> GetConfigModelObject(const std::string& id) {
        return std::static_pointer_cast<T>(GetConfigModelObject(T::FullName, id));
    }
    // The first record in row order whose accessor (e.g. "Level") equals the value, after
    // converting the value to the accessor's type; nullptr when none does.
    static std::shared_ptr<IConfigModel> GetConfigModelObjectWithProperty(const std::string& typeFullName,
                                                                          const std::string& propertyName,
                                                                          const ReflectionValue& value);
    // All such records in row order.
    template <class T>
    static std::vector<std::shared_ptr<T>> GetConfigModelObjectsWithProperty(const std::string& typeFullName,
                                                                             const std::string& propertyName,
                                                                             const ReflectionValue& value) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& r : FindWithProperty(typeFullName, propertyName, value, false))
            if (auto typed = std::dynamic_pointer_cast<T>(r)) out.push_back(std::move(typed));
        return out;
    }
    // Sets the member of record `id` of sheet `sheetName` from the text (A/B overrides).
    // False, changing nothing, for a missing record or member, a reference member, or a
    // value that does not convert.
    static bool SetConfigModelObject(const std::string& sheetName, const std::string& id,
                                     const std::string& propertyName, const std::string& propertyValue);

    // Processes the text and announces the outcome: on success `Initialised` and `OnInit`,
    // else `OnError("error processing config model data")`.
    static bool ProcessConfigModel(const std::string& text);
    // Builds the model from a config model document; false (with an error line) when the
    // document or one of its sheet objects is malformed.
    static bool ProcessConfigModelData(const std::string& text);
    // The whole model as a config model document, indented.
    static std::string Serialize();
    // Logs every record type, record and field as warnings.
    static void LogConfigModel();

    // Record type full name → its fields, for the types that had rows, in load order.
    static const std::vector<std::pair<std::string, std::vector<ConfigModelFieldInfo>>>& TypeFieldInfoMap() {
        return typeFieldInfoMap;
    }

    // Replaces the table of T with the rows in order (later rows with a taken id are dropped).
    template <class T>
    static void SetTable(std::vector<std::shared_ptr<T>> rows) {
        auto table = std::make_shared<ConfigModelTable>();
        for (auto& r : rows) table->Add(std::move(r));
        StoreTable(T::FullName, std::move(table));
    }
    // Forgets the model and every flag (tests, and a fresh start of the loader).
    static void Clear();

    // The ids of a reference cell, kept between building the rows and linking them.
    struct RawReference {
        bool isList = false;
        std::vector<std::string> ids;
    };

private:
    static rf::Routine LoadRemoteConfigModelRoutine(std::string uri);
    static rf::Routine LoadLocalConfigModel();
    static void StartRoutine(rf::Routine routine);
    static void CacheConfigModelData(const std::string& text);
    static void FailLocal(const std::string& message);
    static bool Accept(const std::string& text, bool remote);

    static inline ConfigAdminModel adminModel;
    static std::shared_ptr<const ConfigModelTable> FindTable(const std::string& typeFullName);
    static void StoreTable(const std::string& typeFullName, std::shared_ptr<ConfigModelTable> table);
    static std::vector<std::shared_ptr<IConfigModel>> FindWithProperty(const std::string& typeFullName,
                                                                       const std::string& propertyName,
                                                                       const ReflectionValue& value, bool firstOnly);
    static void ProcessConfigModelItem(const std::string& name, const simdjson::dom::element& items);
    static void ProcessConfigModelItemReferences(const ConfigModelTypeInfo& type, const ConfigModelTable& records);

    // Record type full name → records; `configModelOrder` keeps the order types were added.
    static inline std::unordered_map<std::string, std::shared_ptr<ConfigModelTable>> configModel;
    static inline std::vector<std::string> configModelOrder;
    static inline std::vector<std::pair<std::string, std::vector<ConfigModelFieldInfo>>> typeFieldInfoMap;
    // Full type name → the raw reference cells waiting for linking, one slot per table row
    // and field (row * field count + field); empty slots had no cell.
    static inline std::unordered_map<std::string, std::vector<std::optional<RawReference>>> pendingReferences;
};
