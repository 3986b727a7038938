#include "game/config/ConfigModelTypeRegistry.h"

#include "game/config/CMABTGroup.h"
#include "game/config/CMABTOverride.h"
#include "game/config/CMABTValue.h"
#include "game/config/CMBonusWheelReward.h"
#include "game/config/CMChestReward.h"
#include "game/config/CMConfigValue.h"
#include "game/config/CMDailyReward.h"
#include "game/config/CMGamePieces.h"
#include "game/config/CMReward.h"
#include "game/config/CMWheelReward.h"
#include "game/config/ReflectionDescribe.h"

namespace {

template <class T>
ConfigModelTypeInfo Make() {
    ReflectedType& reflected = const_cast<ReflectedType&>(RegisterReflectedType<T>(T::FullName));
    if (!reflected.FindMember("Id")) AddAccessorProperties(reflected);
    ConfigModelTypeInfo info;
    info.fullName = T::FullName;
    info.name = info.fullName.substr(std::string(ConfigModelTypeRegistry::Namespace).size());
    info.sheetName = info.name.substr(2);
    info.reflected = &reflected;
    info.create = [] { return std::make_shared<T>(); };
    info.toObject = [type = &reflected](const std::shared_ptr<IConfigModel>& record) {
        auto typed = std::static_pointer_cast<T>(record);
        return ObjectRef{type, typed.get(), typed};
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

}  // namespace

const std::vector<ConfigModelTypeInfo>& ConfigModelTypeRegistry::All() {
    // The group comes first: the value and override sheets refer to it.
    static const std::vector<ConfigModelTypeInfo> types{
        Make<CMABTGroup>(),    Make<CMABTOverride>(), Make<CMABTValue>(),    Make<CMBonusWheelReward>(),
        Make<CMChestReward>(), Make<CMConfigValue>(), Make<CMDailyReward>(), Make<CMGamePieces>(),
        Make<CMReward>(),      Make<CMWheelReward>(),
    };
    return types;
}

const ConfigModelTypeInfo* ConfigModelTypeRegistry::Find(const std::string& fullName) {
    for (const auto& t : All())
        if (t.fullName == fullName) return &t;
    return nullptr;
}

const ConfigModelTypeInfo* ConfigModelTypeRegistry::Find(const ReflectedType* reflected) {
    for (const auto& t : All())
        if (t.reflected == reflected) return &t;
    return nullptr;
}
