/*
 * Resolves names to member descriptions and then reads, writes or calls through the functions
 * stored in them. The type comes from ReflectionRegistry or from an ObjectRef, GetMemberInfo turns
 * the member name into a MemberInfo, and SetMember and Call convert the given values with
 * ReflectionConvert before they touch the target. Static members run with a null object pointer,
 * while the scene object methods first let FindComponent pick the component and then take the same
 * route. Overloads that take a class, module, object name or tag resolve it and forward. The
 * lookup cache memberInfoMap is shared by all of them.
 */
#include "game/config/Reflection.h"

#include <functional>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/config/ReflectionConvert.h"

namespace {

// Blanks inside the text stay; text made only of blanks becomes empty, which needs its own exit
// because there is no first character to cut from.
std::string Trim(const std::string& s) {
    const char* blanks = " \t\r\n";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

// Call uses this for parameters the caller gave no argument for. The returned alternative must
// match the kind, since the value goes to the method without passing through Convert; a kind not
// listed gives none.
ReflectionValue DefaultOf(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool:
            return false;
        case ValueKind::Int:
            return 0;
        case ValueKind::Float:
            return 0.0f;
        case ValueKind::String:
            return std::string();
        case ValueKind::BoolArray:
            return std::vector<bool>();
        case ValueKind::IntArray:
            return std::vector<int>();
        case ValueKind::FloatArray:
            return std::vector<float>();
        case ValueKind::StringArray:
            return std::vector<std::string>();
        case ValueKind::Object:
            return ObjectRef{};
        case ValueKind::ObjectArray:
            return std::vector<ObjectRef>();
        default:
            return {};
    }
}

// A none argument cannot hold a place: a1, none, a3 becomes a list of two, and a3 lands in the
// method's second parameter. To reach a later parameter, a caller has to give real values for
// those before it.
std::vector<ReflectionValue> Pack(std::initializer_list<const ReflectionValue*> args) {
    std::vector<ReflectionValue> out;
    for (const ReflectionValue* a : args)
        if (!IsNone(*a)) out.push_back(*a);
    return out;
}

std::string Qualified(const std::string& moduleName, const std::string& className) {
    std::string out = Reflection::TypeFullNameTemplate;
    out.replace(out.find("{0}"), 3, className);
    out.replace(out.find("{1}"), 3, moduleName);
    return out;
}

void Diagnose(const std::string& line) {
    if (Reflection::LogEnabled) rf::Debug::LogWarning("[Reflection] " + line);
}

}  // namespace

// The map keeps bare pointers and nothing here removes a hit, so a member description must stay at
// its address once it has been looked up. Misses are searched again on each call.
const MemberInfo* Reflection::GetMemberInfo(const ReflectedType* type, const std::string& memberName) {
    if (!type || memberName.empty()) return nullptr;
    // Indexing creates an empty inner map for a type seen for the first time; the erase below
    // takes it out again when the lookup misses, so only types with at least one hit stay in the
    // map.
    auto& cache = memberInfoMap[type];
    if (auto it = cache.find(memberName); it != cache.end()) return it->second;
    const MemberInfo* m = type->FindMember(memberName);
    if (m)
        cache[memberName] = m;
    else if (cache.empty())
        memberInfoMap.erase(type);
    return m;
}

// Builds exactly one value per declared parameter, so invoke can index the list by parameter
// position. Surplus arguments are ignored. One argument that does not convert cancels the call
// before invoke runs, and the caller gets none, the same as from a method that returns nothing.
// `method` must not be null; the callers check it and its kind first.
ReflectionValue Reflection::Call(void* object, const MemberInfo* method, const std::vector<ReflectionValue>& args) {
    std::vector<ReflectionValue> converted;
    converted.reserve(method->params.size());
    for (size_t i = 0; i < method->params.size(); ++i) {
        const ParamInfo& p = method->params[i];
        if (i >= args.size()) {
            converted.push_back(DefaultOf(p.kind));
            continue;
        }
        auto c = ReflectionConvert::Convert(args[i], p.kind, p.objectType);
        if (!c) {
            Diagnose("argument " + ReflectionConvert::ToText(args[i]) + " does not fit " + method->name);
            return {};
        }
        converted.push_back(std::move(*c));
    }
    return method->invoke(object, converted);
}

// Starts from `object` and replaces `current` with the result of each segment in turn. A segment
// that names no usable member leaves `current` as it is and the walk goes on, so a path with one
// unknown name returns the object reached before it, not none. An empty path returns `object`
// itself.
ReflectionValue Reflection::GetValueFromPath(const ReflectionValue& object, const std::string& path) {
    ReflectionValue current = object;
    const std::string trimmed = Trim(path);
    size_t start = 0;
    while (start <= trimmed.size()) {
        size_t dot = trimmed.find('.', start);
        std::string segment = trimmed.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // One past the end stops the loop, while a start equal to the size still allows an empty
        // last segment. For "a.b" the starts are 0, 2 and then 4, which ends the walk; "a." adds
        // an empty segment at 2, and GetMemberInfo finds nothing for it.
        start = dot == std::string::npos ? trimmed.size() + 1 : dot + 1;

        // `obj` points into `current`, so it is fetched again for each segment and must not be
        // used after `current` is assigned.
        const auto* obj = std::get_if<ObjectRef>(&current);
        // Nothing can be read from none or a null reference, so the walk ends here and returns
        // that value, whatever segments remain.
        if (IsNone(current) || (obj && !*obj)) break;
        if (!obj) continue;  // a plain value has no members: the segment names nothing
        const size_t paren = segment.find('(');
        if (paren == std::string::npos) {
            const MemberInfo* m = GetMemberInfo(obj->type, segment);
            if (m && (m->kind == MemberKind::Field || m->kind == MemberKind::Property)) current = m->get(obj->ptr);
            continue;
        }
        if (segment.find(')', paren) == std::string::npos) continue;
        const MemberInfo* m = GetMemberInfo(obj->type, segment.substr(0, paren));
        if (!m || m->kind != MemberKind::Method) continue;
        std::vector<ReflectionValue> args;
        // Takes what lies between the parentheses, counting on ")" being the segment's last
        // character. In "Add(2,3)" the size is 8 and "(" is at 3, so 3 characters from position 4
        // give "2,3"; "Add()" gives length 0.
        const std::string argText = segment.substr(paren + 1, segment.size() - paren - 2);
        // Arguments are passed on as text and Call converts them to the parameter types. Empty
        // pieces are left out before trimming, so "Add()" calls with no arguments and the
        // parameters take their defaults.
        for (const std::string& piece : ReflectionConvert::SplitList(argText))
            if (!piece.empty()) args.emplace_back(Trim(piece));
        ObjectRef keep = *obj;  // the call's object stays alive while its result is read
        current = Call(keep.ptr, m, args);
    }
    return current;
}

// The common end of all the setters. `arrayRule` tells whether text may be given to an array
// member: when false such text is refused, when true it goes to Convert. Values that are not text
// are treated the same either way.
bool Reflection::SetMember(const ObjectRef& instance, const MemberInfo* member, const ReflectionValue& value,
                           bool arrayRule) {
    if (!member || (member->kind != MemberKind::Field && member->kind != MemberKind::Property) || !member->set)
        return false;
    // Only a static member can do without an object; its setter then receives the null pointer of
    // an empty reference.
    if (!member->isStatic && !instance) return false;
    if (!arrayRule && IsArrayKind(member->valueKind) && KindOf(value) == ValueKind::String) return false;
    // Conversion comes before the setter, so a value that does not fit leaves the member with its
    // old content.
    auto converted = ReflectionConvert::Convert(value, member->valueKind, member->objectType);
    if (!converted) {
        Diagnose("value " + ReflectionConvert::ToText(value) + " does not fit " + member->name);
        return false;
    }
    member->set(instance.ptr, *converted);
    return true;
}

bool Reflection::SetInstanceMember(const ObjectRef& instance, const std::string& memberName,
                                   const ReflectionValue& memberValue) {
    if (!instance) return false;
    const MemberInfo* m = GetMemberInfo(instance.type, memberName);
    // Static members are refused here although SetMember would accept them, which keeps instance
    // and class access apart; SetStaticClassMember makes the opposite check.
    if (!m || m->isStatic) return false;
    return SetMember(instance, m, memberValue, true);
}

bool Reflection::SetStaticClassMember(const ReflectedType* type, const std::string& memberName,
                                      const ReflectionValue& value) {
    const MemberInfo* m = GetMemberInfo(type, memberName);
    if (!m || !m->isStatic) return false;
    // The empty reference gets through SetMember because the member has just been checked to be
    // static.
    return SetMember(ObjectRef{}, m, value, true);
}
bool Reflection::SetStaticClassMember(const std::string& className, const std::string& memberName,
                                      const ReflectionValue& value) {
    // A null type needs no check here: GetMemberInfo answers it with nullptr, which ends in false.
    // The other overloads that take a class name rely on the same.
    return SetStaticClassMember(ReflectionRegistry::Find(className), memberName, value);
}

ReflectionValue Reflection::GetStaticClassMember(const ReflectedType* type, const std::string& memberName) {
    const MemberInfo* m = GetMemberInfo(type, memberName);
    // A none result can mean an unknown type or name, an instance member, a member without a
    // getter, or a value that really is none.
    if (!m || !m->isStatic || !m->get) return {};
    return m->get(nullptr);
}
ReflectionValue Reflection::GetStaticClassMember(const std::string& className, const std::string& memberName) {
    return GetStaticClassMember(ReflectionRegistry::Find(className), memberName);
}

ReflectionValue Reflection::CallStaticClassMethod(const ReflectedType* type, const std::string& methodName,
                                                  const ReflectionValue& a1, const ReflectionValue& a2,
                                                  const ReflectionValue& a3, const ReflectionValue& a4,
                                                  const ReflectionValue& a5) {
    const MemberInfo* m = GetMemberInfo(type, methodName);
    if (!m || m->kind != MemberKind::Method || !m->isStatic) return {};
    // Call gets no object, which is why instance methods are turned away above.
    return Call(nullptr, m, Pack({&a1, &a2, &a3, &a4, &a5}));
}
ReflectionValue Reflection::CallStaticClassMethod(const std::string& className, const std::string& methodName,
                                                  const ReflectionValue& a1, const ReflectionValue& a2,
                                                  const ReflectionValue& a3, const ReflectionValue& a4,
                                                  const ReflectionValue& a5) {
    return CallStaticClassMethod(ReflectionRegistry::Find(className), methodName, a1, a2, a3, a4, a5);
}

ReflectionValue Reflection::CallPlatformStaticClassMethod(const std::string& moduleName, const std::string& className,
                                                          const std::string& methodName, const ReflectionValue& a1,
                                                          const ReflectionValue& a2, const ReflectionValue& a3,
                                                          const ReflectionValue& a4, const ReflectionValue& a5) {
    // The registry is asked for the whole qualified text, module part included, not for the bare
    // class name.
    return CallStaticClassMethod(Qualified(moduleName, className), methodName, a1, a2, a3, a4, a5);
}
bool Reflection::SetPlatformStaticClassMember(const std::string& moduleName, const std::string& className,
                                              const std::string& memberName, const ReflectionValue& value) {
    return SetStaticClassMember(Qualified(moduleName, className), memberName, value);
}
ReflectionValue Reflection::GetPlatformStaticClassMember(const std::string& moduleName, const std::string& className,
                                                         const std::string& memberName) {
    return GetStaticClassMember(Qualified(moduleName, className), memberName);
}

// Searches depth first: an object's own components in their order, then each child with its whole
// subtree before the next child. With children A and B, a match below A wins over one on B itself.
ObjectRef Reflection::FindComponent(rf::GameObject* sceneObject, const std::string& componentClassName) {
    if (!sceneObject) return {};
    const ReflectedType* type = ReflectionRegistry::Find(componentClassName);
    // Only types that can recognise a component have fromComponent; without it there is no way to
    // match anything in the scene.
    if (!type || !type->fromComponent) return {};
    // std::function gives the lambda a name it can call itself by. `root` exempts the starting
    // object from the activity test, so a component on an inactive object is still found when that
    // object is passed in directly.
    std::function<ObjectRef(rf::GameObject&, bool)> search = [&](rf::GameObject& o, bool root) -> ObjectRef {
        if (!root && !o.activeInHierarchy()) return {};
        // fromComponent gives null for a component of another type; otherwise its pointer, not the
        // component's own, is the one the member functions receive.
        for (const auto& c : o.components())
            if (void* p = type->fromComponent(c.get())) return ObjectRef{type, p, {}};
        for (rf::Transform* child : o.transform().children())
            if (ObjectRef r = search(child->gameObject(), false)) return r;
        return {};
    };
    return search(*sceneObject, true);
}

bool Reflection::SetSceneObjectComponentMember(rf::GameObject* sceneObject, const std::string& componentClassName,
                                               const std::string& memberName, const ReflectionValue& value) {
    ObjectRef component = FindComponent(sceneObject, componentClassName);
    if (!component) return false;
    const MemberInfo* m = GetMemberInfo(component.type, memberName);
    if (!m || m->isStatic) return false;
    // Passing false refuses text for an array member: "1,2" is split by SetInstanceMember but
    // changes nothing here.
    return SetMember(component, m, value, false);
}
ReflectionValue Reflection::GetSceneObjectComponentMember(rf::GameObject* sceneObject,
                                                          const std::string& componentClassName,
                                                          const std::string& memberPath) {
    ObjectRef component = FindComponent(sceneObject, componentClassName);
    if (!component) return {};
    // The component is the start of the path, so "a.b" reads through nested objects and a segment
    // may be a call. A first segment that is unknown gives back the component's reference.
    return GetValueFromPath(component, memberPath);
}
ReflectionValue Reflection::CallSceneObjectComponentMethod(rf::GameObject* sceneObject,
                                                           const std::string& componentClassName,
                                                           const std::string& methodName, const ReflectionValue& a1,
                                                           const ReflectionValue& a2, const ReflectionValue& a3,
                                                           const ReflectionValue& a4, const ReflectionValue& a5) {
    ObjectRef component = FindComponent(sceneObject, componentClassName);
    if (!component) return {};
    const MemberInfo* m = GetMemberInfo(component.type, methodName);
    if (!m || m->kind != MemberKind::Method || m->isStatic) return {};
    return Call(component.ptr, m, Pack({&a1, &a2, &a3, &a4, &a5}));
}

bool Reflection::SetSceneObjectComponentMemberWithName(const std::string& objectName,
                                                       const std::string& componentClassName,
                                                       const std::string& memberName, const ReflectionValue& value) {
    // The object found goes on unchecked because FindComponent answers a null object with an empty
    // reference; the other name and tag variants depend on that too.
    return SetSceneObjectComponentMember(rf::GameObject::Find(objectName), componentClassName, memberName, value);
}
ReflectionValue Reflection::GetSceneObjectComponentMemberWithName(const std::string& objectName,
                                                                  const std::string& componentClassName,
                                                                  const std::string& memberPath) {
    return GetSceneObjectComponentMember(rf::GameObject::Find(objectName), componentClassName, memberPath);
}
ReflectionValue Reflection::CallSceneObjectComponentMethodWithName(const std::string& objectName,
                                                                   const std::string& componentClassName,
                                                                   const std::string& methodName,
                                                                   const ReflectionValue& a1, const ReflectionValue& a2,
                                                                   const ReflectionValue& a3, const ReflectionValue& a4,
                                                                   const ReflectionValue& a5) {
    return CallSceneObjectComponentMethod(rf::GameObject::Find(objectName), componentClassName, methodName, a1, a2, a3,
                                          a4, a5);
}
bool Reflection::SetSceneObjectComponentMemberWithTag(const std::string& tag, const std::string& componentClassName,
                                                      const std::string& memberName, const ReflectionValue& value) {
    return SetSceneObjectComponentMember(rf::GameObject::FindWithTag(tag), componentClassName, memberName, value);
}
ReflectionValue Reflection::GetSceneObjectComponentMemberWithTag(const std::string& tag,
                                                                 const std::string& componentClassName,
                                                                 const std::string& memberPath) {
    return GetSceneObjectComponentMember(rf::GameObject::FindWithTag(tag), componentClassName, memberPath);
}
ReflectionValue Reflection::CallSceneObjectComponentMethodWithTag(const std::string& tag,
                                                                  const std::string& componentClassName,
                                                                  const std::string& methodName,
                                                                  const ReflectionValue& a1, const ReflectionValue& a2,
                                                                  const ReflectionValue& a3, const ReflectionValue& a4,
                                                                  const ReflectionValue& a5) {
    return CallSceneObjectComponentMethod(rf::GameObject::FindWithTag(tag), componentClassName, methodName, a1, a2, a3,
                                          a4, a5);
}

// Writes through Debug::Log directly, so the output does not depend on LogEnabled. Methods and
// members without a getter are passed over.
void Reflection::LogObject(const ObjectRef& object) {
    if (!object) return;
    for (const auto& m : object.type->members) {
        if (m.kind == MemberKind::Method || !m.get) continue;
        const ReflectionValue v = m.get(m.isStatic ? nullptr : object.ptr);
        rf::Debug::Log(m.name + ":" + ReflectionConvert::ToText(v));
    }
}
