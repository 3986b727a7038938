#pragma once
#include <memory>
#include <string>

// A record field that refers to another record of the model. It does not own the target:
// once the model is replaced the old records go away and the reference reads as none.
template <class T>
class ConfigModelRef {
public:
    using element_type = T;
    ConfigModelRef() = default;
    ConfigModelRef(std::shared_ptr<T> target) : m_Target(std::move(target)) {}  // NOLINT: implicit on purpose

    // The referenced record, or nullptr when unset, unresolved or gone.
    std::shared_ptr<T> Get() const { return m_Target.lock(); }
    T* operator->() const { return m_Target.lock().get(); }
    explicit operator bool() const { return !m_Target.expired(); }

private:
    std::weak_ptr<T> m_Target;
};
