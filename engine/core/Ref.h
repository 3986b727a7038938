#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace rf {

// A handle to an object or component that reads as none once its target is destroyed.
// Cheap to copy; never keeps the target alive. Use it for every reference that is
// stored across frames; raw pointers only for the duration of a call.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_Block(target ? static_cast<const Object*>(target)->HandleBlockPtr() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr when there is none or it was destroyed.
    T* Get() const {
        if (!m_Block || !m_Block->ptr) return nullptr;
        return static_cast<T*>(m_Block->ptr);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { m_Block.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<HandleBlock> m_Block;
};

}  // namespace rf
