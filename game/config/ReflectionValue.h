#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct ReflectedType;

// An object reached by reflection: its registered type and its address. `owner` keeps a
// boxed result alive (a method that returned by value); it is empty for objects that live
// elsewhere. Warning: an ObjectRef without owner dangles once its object is gone.
struct ObjectRef {
    const ReflectedType* type = nullptr;
    void* ptr = nullptr;
    std::shared_ptr<void> owner;

    explicit operator bool() const { return ptr != nullptr; }
};

// The kinds a reflected value can take; the order matches the alternatives of
// ReflectionValue, so `static_cast<ValueKind>(value.index())` names a value's kind.
enum class ValueKind {
    None,
    Bool,
    Int,
    Float,
    String,
    BoolArray,
    IntArray,
    FloatArray,
    StringArray,
    Object,
    ObjectArray
};

// A value read from or passed to a reflected member; std::monostate is "none".
using ReflectionValue = std::variant<std::monostate, bool, int, float, std::string, std::vector<bool>, std::vector<int>,
                                     std::vector<float>, std::vector<std::string>, ObjectRef, std::vector<ObjectRef>>;

inline ValueKind KindOf(const ReflectionValue& v) {
    return static_cast<ValueKind>(v.index());
}
inline bool IsNone(const ReflectionValue& v) {
    return v.index() == 0;
}
// Whether the kind is one of the arrays.
inline bool IsArrayKind(ValueKind k) {
    return k == ValueKind::BoolArray || k == ValueKind::IntArray || k == ValueKind::FloatArray ||
           k == ValueKind::StringArray || k == ValueKind::ObjectArray;
}
// The element kind of an array kind (None for scalars).
ValueKind ElementKind(ValueKind arrayKind);
// The array kind holding elements of the kind (None when there is none).
ValueKind ArrayKindOf(ValueKind elementKind);
