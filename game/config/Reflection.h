#pragma once
#include <map>
#include <string>

#include "game/config/ReflectionRegistry.h"
#include "game/config/ReflectionValue.h"

namespace rf {
class GameObject;
}

// Reads, writes and calls members of registered types by name, so data (an A/B override
// naming a record field, the model's log pass) can address code it was not built against.
// Failures return false or none; nothing throws.
class Reflection {
public:
    // The utility's own diagnostic lines; nothing turns them on.
    static inline bool LogEnabled = false;
    // Qualifies a class name ({0}) with a module name ({1}).
    static constexpr const char* TypeFullNameTemplate =
        "{0}, {1}, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // A reference to an object of a registered type (none when T is not registered).
    // Warning: the reference does not keep the object alive.
    template <class T>
    static ObjectRef Of(T& object) {
        return ObjectRef{ReflectionRegistry::Find<T>(), &object, {}};
    }

    // The member of any kind with exactly the name, or nullptr; hits are cached.
    static const MemberInfo* GetMemberInfo(const ReflectedType* type, const std::string& memberName);
    // Walks a dotted path of members and calls with literal arguments ("Add(2,3).x").
    static ReflectionValue GetValueFromPath(const ReflectionValue& object, const std::string& path);
    // Sets a field from a value converted to its type; text into an array member is split
    // at every "," (no trimming). False, changing nothing, when absent or not convertible.
    static bool SetInstanceMember(const ObjectRef& instance, const std::string& memberName,
                                  const ReflectionValue& memberValue);

    static bool SetStaticClassMember(const ReflectedType* type, const std::string& memberName,
                                     const ReflectionValue& value);
    static bool SetStaticClassMember(const std::string& className, const std::string& memberName,
                                     const ReflectionValue& value);
    static ReflectionValue GetStaticClassMember(const ReflectedType* type, const std::string& memberName);
    static ReflectionValue GetStaticClassMember(const std::string& className, const std::string& memberName);
    // Calls a static method with up to five arguments; none arguments are skipped, later
    // ones move forward; missing parameters take their type's default.
    static ReflectionValue CallStaticClassMethod(const ReflectedType* type, const std::string& methodName,
                                                 const ReflectionValue& a1 = {}, const ReflectionValue& a2 = {},
                                                 const ReflectionValue& a3 = {}, const ReflectionValue& a4 = {},
                                                 const ReflectionValue& a5 = {});
    static ReflectionValue CallStaticClassMethod(const std::string& className, const std::string& methodName,
                                                 const ReflectionValue& a1 = {}, const ReflectionValue& a2 = {},
                                                 const ReflectionValue& a3 = {}, const ReflectionValue& a4 = {},
                                                 const ReflectionValue& a5 = {});
    // The same with the type named by module and class name (TypeFullNameTemplate).
    static ReflectionValue CallPlatformStaticClassMethod(const std::string& moduleName, const std::string& className,
                                                         const std::string& methodName, const ReflectionValue& a1 = {},
                                                         const ReflectionValue& a2 = {}, const ReflectionValue& a3 = {},
                                                         const ReflectionValue& a4 = {},
                                                         const ReflectionValue& a5 = {});
    static bool SetPlatformStaticClassMember(const std::string& moduleName, const std::string& className,
                                             const std::string& memberName, const ReflectionValue& value);
    static ReflectionValue GetPlatformStaticClassMember(const std::string& moduleName, const std::string& className,
                                                        const std::string& memberName);

    // Components of scene objects: found by class name on the object, else the first of
    // that type on it or its active children.
    static bool SetSceneObjectComponentMember(rf::GameObject* sceneObject, const std::string& componentClassName,
                                              const std::string& memberName, const ReflectionValue& value);
    static ReflectionValue GetSceneObjectComponentMember(rf::GameObject* sceneObject,
                                                         const std::string& componentClassName,
                                                         const std::string& memberPath);
    static ReflectionValue CallSceneObjectComponentMethod(
        rf::GameObject* sceneObject, const std::string& componentClassName, const std::string& methodName,
        const ReflectionValue& a1 = {}, const ReflectionValue& a2 = {}, const ReflectionValue& a3 = {},
        const ReflectionValue& a4 = {}, const ReflectionValue& a5 = {});
    // The same on the scene object found by name or by tag; false or none when none is found.
    static bool SetSceneObjectComponentMemberWithName(const std::string& objectName,
                                                      const std::string& componentClassName,
                                                      const std::string& memberName, const ReflectionValue& value);
    static ReflectionValue GetSceneObjectComponentMemberWithName(const std::string& objectName,
                                                                 const std::string& componentClassName,
                                                                 const std::string& memberPath);
    static ReflectionValue CallSceneObjectComponentMethodWithName(
        const std::string& objectName, const std::string& componentClassName, const std::string& methodName,
        const ReflectionValue& a1 = {}, const ReflectionValue& a2 = {}, const ReflectionValue& a3 = {},
        const ReflectionValue& a4 = {}, const ReflectionValue& a5 = {});
    static bool SetSceneObjectComponentMemberWithTag(const std::string& tag, const std::string& componentClassName,
                                                     const std::string& memberName, const ReflectionValue& value);
    static ReflectionValue GetSceneObjectComponentMemberWithTag(const std::string& tag,
                                                                const std::string& componentClassName,
                                                                const std::string& memberPath);
    static ReflectionValue CallSceneObjectComponentMethodWithTag(
        const std::string& tag, const std::string& componentClassName, const std::string& methodName,
        const ReflectionValue& a1 = {}, const ReflectionValue& a2 = {}, const ReflectionValue& a3 = {},
        const ReflectionValue& a4 = {}, const ReflectionValue& a5 = {});

    // Logs "{0}:{1}" (member name, value text or "null") per field and property.
    static void LogObject(const ObjectRef& object);

private:
    static bool SetMember(const ObjectRef& instance, const MemberInfo* member, const ReflectionValue& value,
                          bool arrayRule);
    static ReflectionValue Call(void* object, const MemberInfo* method, const std::vector<ReflectionValue>& args);
    static ObjectRef FindComponent(rf::GameObject* sceneObject, const std::string& componentClassName);

    // Type → member name → member: successful lookups only.
    static inline std::map<const ReflectedType*, std::map<std::string, const MemberInfo*>> memberInfoMap;
};
