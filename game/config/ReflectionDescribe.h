/*
 * Turns the described members of a C++ class into type-erased MemberInfo records whose callables
 * cast a void* back to the class and carry data as ReflectionValue. ValueTraits decides at compile
 * time which C++ types can be carried and how they go in and out of the variant; FnTraits takes
 * method signatures apart so that arguments and results use the same traits. RegisterReflectedType
 * gets the registry entry and has DescribeReflectedMembers fill it. AddAccessorProperties copies
 * fields already in the entry, so it has to run after that.
 */
#pragma once
// Fills reflected types from Boost.Describe member lists. Include in the .cpp that
// registers a type, next to the type's BOOST_DESCRIBE_* declaration.
#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <cctype>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/config/ConfigModelRef.h"
#include "game/config/ReflectionRegistry.h"

namespace reflection_detail {

// The fallback for types that cannot be carried; members that use them are skipped. The unnamed
// second parameter gives the described-class specialization below a place for its enable_if.
template <class F, class = void>
struct ValueTraits {
    static constexpr bool supported = false;
};

// For types the variant stores directly. From needs the value to hold exactly F, as std::get
// throws otherwise, so values must be converted to `kind` first. Deriving from this template also
// marks a field as plain, which DescribeReflectedMembers tests before it hands out addresses or
// moves values.
template <class F, ValueKind K>
struct PlainTraits {
    static constexpr bool supported = true;
    static constexpr ValueKind kind = K;
    static const ReflectedType* objectType() { return nullptr; }
    static ReflectionValue To(const F& v) { return ReflectionValue(v); }
    static F From(const ReflectionValue& v) { return std::get<F>(v); }
};
// The match is on the exact type: a double or unsigned field does not fall under float or int and
// is left out.
template <>
struct ValueTraits<bool> : PlainTraits<bool, ValueKind::Bool> {};
template <>
struct ValueTraits<int> : PlainTraits<int, ValueKind::Int> {};
template <>
struct ValueTraits<float> : PlainTraits<float, ValueKind::Float> {};
template <>
struct ValueTraits<std::string> : PlainTraits<std::string, ValueKind::String> {};
template <>
struct ValueTraits<std::vector<bool>> : PlainTraits<std::vector<bool>, ValueKind::BoolArray> {};
template <>
struct ValueTraits<std::vector<int>> : PlainTraits<std::vector<int>, ValueKind::IntArray> {};
template <>
struct ValueTraits<std::vector<float>> : PlainTraits<std::vector<float>, ValueKind::FloatArray> {};
template <>
struct ValueTraits<std::vector<std::string>> : PlainTraits<std::vector<std::string>, ValueKind::StringArray> {};

// A reference to a record: an object of the record's type, or none.
template <class R>
struct ValueTraits<ConfigModelRef<R>> {
    static constexpr bool supported = true;
    static constexpr ValueKind kind = ValueKind::Object;
    // Placeholder creates the entry if R is not registered yet. Registration later fills that same
    // entry, so the pointer stays valid and can be compared.
    static const ReflectedType* objectType() { return ReflectionRegistry::Placeholder<R>(); }
    static ObjectRef Ref(const ConfigModelRef<R>& r) {
        std::shared_ptr<R> target = r.Get();
        // The shared pointer goes along as owner, so the record stays alive as long as the value
        // does. An empty reference keeps its type with a null address.
        return ObjectRef{objectType(), target.get(), target};
    }
    static ReflectionValue To(const ConfigModelRef<R>& r) { return ReflectionValue(Ref(r)); }
    static ConfigModelRef<R> From(const ReflectionValue& v) {
        const auto& o = std::get<ObjectRef>(v);
        // The aliasing constructor shares ownership with o.owner while pointing at the typed
        // address. The static_cast is only right if the object really is an R, so the type has to
        // be checked before this.
        return ConfigModelRef<R>(std::shared_ptr<R>(o.owner, static_cast<R*>(o.ptr)));
    }
};
template <class R>
struct ValueTraits<std::vector<ConfigModelRef<R>>> {
    static constexpr bool supported = true;
    static constexpr ValueKind kind = ValueKind::ObjectArray;
    static const ReflectedType* objectType() { return ReflectionRegistry::Placeholder<R>(); }
    static ReflectionValue To(const std::vector<ConfigModelRef<R>>& list) {
        std::vector<ObjectRef> out;
        // Empty references are kept as null entries, so positions in the list do not shift.
        for (const auto& r : list) out.push_back(ValueTraits<ConfigModelRef<R>>::Ref(r));
        return ReflectionValue(std::move(out));
    }
    static std::vector<ConfigModelRef<R>> From(const ReflectionValue& v) {
        std::vector<ConfigModelRef<R>> out;
        for (const auto& o : std::get<std::vector<ObjectRef>>(v))
            out.emplace_back(std::shared_ptr<R>(o.owner, static_cast<R*>(o.ptr)));
        return out;
    }
};

// A described class held by value: read as a boxed copy, so a path can go on into it.
template <class C>
struct ValueTraits<C, std::enable_if_t<boost::describe::has_describe_members<C>::value>> {
    static constexpr bool supported = true;
    static constexpr ValueKind kind = ValueKind::Object;
    static const ReflectedType* objectType() { return ReflectionRegistry::Placeholder<C>(); }
    static ReflectionValue To(const C& v) {
        // The value refers to a copy on the heap, so changes made through it do not reach the
        // original field; the field changes only when a whole object is set.
        auto box = std::make_shared<C>(v);
        return ReflectionValue(ObjectRef{objectType(), box.get(), box});
    }
    static C From(const ReflectionValue& v) { return *static_cast<const C*>(std::get<ObjectRef>(v).ptr); }
};

// Removes references and const, so a `const std::string&` parameter finds the traits of
// std::string.
template <class A>
using Bare = std::remove_cvref_t<A>;

template <class R>
constexpr bool ResultSupported = std::is_void_v<R> || ValueTraits<Bare<R>>::supported;

// Splits a function pointer type into result and argument types. const and noexcept are part of
// that type, so each combination needs its own specialization, which inherits from the basic one.
// A form with no match, such as a ref-qualified method, stays invalid and is skipped.
template <class F>
struct FnTraits {
    static constexpr bool valid = false;
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> {
    static constexpr bool valid = true;
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    static constexpr bool valid = true;
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

template <class Tuple>
struct ArgsSupported;
// The fold over an empty pack is true, so methods without parameters pass.
template <class... A>
struct ArgsSupported<std::tuple<A...>> {
    static constexpr bool value = (ValueTraits<Bare<A>>::supported && ...);
};

template <class Tuple>
struct ParamList;
template <class... A>
struct ParamList<std::tuple<A...>> {
    static std::vector<ParamInfo> Make() {
        // Expands to one entry per parameter in declaration order: (int, const std::string&) gives
        // Int, then String, both with a null objectType.
        return {ParamInfo{ValueTraits<Bare<A>>::kind, ValueTraits<Bare<A>>::objectType()}...};
    }
};

// A void call has no result to convert, so it runs and yields a default-constructed value instead.
template <class R, class Call>
ReflectionValue Wrap(Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return {};
    } else {
        return ValueTraits<Bare<R>>::To(call());
    }
}

template <class T, auto Pm, class... A, size_t... I>
ReflectionValue CallMember(void* obj, const std::vector<ReflectionValue>& args, std::tuple<A...>*,
                           std::index_sequence<I...>) {
    using R = typename FnTraits<std::remove_cv_t<decltype(Pm)>>::Ret;
    // decltype(auto) keeps a reference result as a reference until the traits convert it. The
    // converted arguments are temporaries that end with the call, so a method must not hold on to
    // references to them.
    return Wrap<R>(
        [&]() -> decltype(auto) { return (static_cast<T*>(obj)->*Pm)(ValueTraits<Bare<A>>::From(args[I])...); });
}
template <auto Pf, class... A, size_t... I>
ReflectionValue CallStatic(const std::vector<ReflectionValue>& args, std::tuple<A...>*, std::index_sequence<I...>) {
    using R = typename FnTraits<std::remove_cv_t<decltype(Pf)>>::Ret;
    return Wrap<R>([&]() -> decltype(auto) { return Pf(ValueTraits<Bare<A>>::From(args[I])...); });
}

template <class Traits>
void SetKinds(MemberInfo& m) {
    m.valueKind = Traits::kind;
    m.objectType = Traits::objectType();
}

}  // namespace reflection_detail

// Fills `type` with the described members of T: instance fields, static fields, then
// instance and static methods whose parameter and result types the utility can carry.
// Members of other types are left out.
template <class T>
void DescribeReflectedMembers(ReflectedType& type) {
    using namespace boost::describe;
    using namespace reflection_detail;
    // Takes members of any access level, but not inherited ones, since mod_inherited is not asked
    // for.
    boost::mp11::mp_for_each<describe_members<T, mod_any_access>>([&](auto D) {
        using F = Bare<decltype(std::declval<T&>().*D.pointer)>;
        if constexpr (ValueTraits<F>::supported) {
            MemberInfo m;
            m.name = D.name;
            m.kind = MemberKind::Field;
            SetKinds<ValueTraits<F>>(m);
            m.get = [](void* o) { return ValueTraits<F>::To(static_cast<T*>(o)->*decltype(D)::pointer); };
            m.set = [](void* o, const ReflectionValue& v) {
                static_cast<T*>(o)->*decltype(D)::pointer = ValueTraits<F>::From(v);
            };
            // Only plain fields have the same C++ type in the object as in the variant, so only
            // they can be written through a raw address.
            if constexpr (std::is_base_of_v<PlainTraits<F, ValueTraits<F>::kind>, ValueTraits<F>>)
                m.address = [](void* o) -> void* { return &(static_cast<T*>(o)->*decltype(D)::pointer); };
            m.take = [](void* o, ReflectionValue&& v) {
                // Plain values leave the variant without a copy (the model's loader sets every cell).
                if constexpr (std::is_base_of_v<PlainTraits<F, ValueTraits<F>::kind>, ValueTraits<F>>)
                    static_cast<T*>(o)->*decltype(D)::pointer = std::get<F>(std::move(v));
                else
                    static_cast<T*>(o)->*decltype(D)::pointer = ValueTraits<F>::From(v);
            };
            type.members.push_back(std::move(m));
        }
    });
    // Static members have ordinary pointers, so the object argument is ignored. `take` and
    // `address` stay empty here.
    boost::mp11::mp_for_each<describe_members<T, mod_any_access | mod_static>>([&](auto D) {
        using F = Bare<decltype(*D.pointer)>;
        if constexpr (ValueTraits<F>::supported) {
            MemberInfo m;
            m.name = D.name;
            m.kind = MemberKind::Field;
            m.isStatic = true;
            SetKinds<ValueTraits<F>>(m);
            m.get = [](void*) { return ValueTraits<F>::To(*decltype(D)::pointer); };
            // A const static gets no setter, which makes it read-only.
            if constexpr (!std::is_const_v<std::remove_reference_t<decltype(*D.pointer)>>)
                m.set = [](void*, const ReflectionValue& v) { *decltype(D)::pointer = ValueTraits<F>::From(v); };
            type.members.push_back(std::move(m));
        }
    });
    boost::mp11::mp_for_each<describe_members<T, mod_any_access | mod_function>>([&](auto D) {
        using Fn = FnTraits<std::remove_cv_t<decltype(D.pointer)>>;
        // Nested instead of joined with &&, because Ret and Args do not exist when the signature
        // is not valid and naming them would not compile.
        if constexpr (Fn::valid) {
            if constexpr (ResultSupported<typename Fn::Ret> && ArgsSupported<typename Fn::Args>::value) {
                MemberInfo m;
                m.name = D.name;
                m.kind = MemberKind::Method;
                // A void method keeps the default result kind None.
                if constexpr (!std::is_void_v<typename Fn::Ret>) SetKinds<ValueTraits<Bare<typename Fn::Ret>>>(m);
                m.params = ParamList<typename Fn::Args>::Make();
                m.invoke = [](void* o, const std::vector<ReflectionValue>& args) {
                    return CallMember<T, decltype(D)::pointer>(
                        o, args, static_cast<typename Fn::Args*>(nullptr),
                        std::make_index_sequence<std::tuple_size_v<typename Fn::Args>>());
                };
                type.members.push_back(std::move(m));
            }
        }
    });
    boost::mp11::mp_for_each<describe_members<T, mod_any_access | mod_static | mod_function>>([&](auto D) {
        using Fn = FnTraits<std::remove_cv_t<decltype(D.pointer)>>;
        if constexpr (Fn::valid) {
            if constexpr (ResultSupported<typename Fn::Ret> && ArgsSupported<typename Fn::Args>::value) {
                MemberInfo m;
                m.name = D.name;
                m.kind = MemberKind::Method;
                m.isStatic = true;
                if constexpr (!std::is_void_v<typename Fn::Ret>) SetKinds<ValueTraits<Bare<typename Fn::Ret>>>(m);
                m.params = ParamList<typename Fn::Args>::Make();
                m.invoke = [](void*, const std::vector<ReflectionValue>& args) {
                    return CallStatic<decltype(D)::pointer>(
                        args, static_cast<typename Fn::Args*>(nullptr),
                        std::make_index_sequence<std::tuple_size_v<typename Fn::Args>>());
                };
                type.members.push_back(std::move(m));
            }
        }
    });
    if constexpr (std::is_base_of_v<rf::Component, T>) {
        // dynamic_cast gives null for a component of another type and adjusts the address when T's
        // base does not start where T does.
        type.fromComponent = [](rf::Component* c) -> void* { return dynamic_cast<T*>(c); };
    }
}

// Registers T under its full name in the module, with its described members. Registering
// the same type again returns the existing entry unchanged.
template <class T>
const ReflectedType& RegisterReflectedType(const std::string& fullName,
                                           const std::string& module = ReflectionRegistry::GameModule) {
    ReflectedType& type = ReflectionRegistry::Entry<T>(fullName, module);
    // Either sign means the type was described before. fromComponent covers components that have
    // no member that can be carried, whose list stays empty.
    if (type.members.empty() && !type.fromComponent) DescribeReflectedMembers<T>(type);
    return type;
}

// Adds a read-only property per field, named as the field's accessor (first letter in
// upper case): what record types expose to property queries and paths.
inline void AddAccessorProperties(ReflectedType& type) {
    // Collected separately, because adding to type.members inside the loop would invalidate its
    // iterators. Each call adds a full set again, so call it once per type.
    std::vector<MemberInfo> props;
    for (const auto& m : type.members) {
        if (m.kind != MemberKind::Field || m.isStatic || m.name.empty()) continue;
        // The copy keeps the field's getter and kinds, so `speed` can also be read as `Speed`. If
        // the field already starts in upper case, FindMember returns the field, which comes first.
        MemberInfo p = m;
        p.kind = MemberKind::Property;
        p.name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(p.name[0])));
        p.set = nullptr;
        props.push_back(std::move(p));
    }
    for (auto& p : props) type.members.push_back(std::move(p));
}
