#pragma once

#include <memory>

namespace platform {

class Object;

// Shared between an object and its weak references; cleared when the object is deleted.
struct ObjectHandle {
    Object* object = nullptr;
};

// Base of everything a Ref can point at: scene objects, components and engine records.
class Object {
public:
    Object() : handle_(std::make_shared<ObjectHandle>(ObjectHandle{this})) {}
    virtual ~Object() { handle_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

private:
    std::shared_ptr<ObjectHandle> handle_;
};

// A weak reference: reads as none once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (!handle_ || !handle_->object) return nullptr;
        return static_cast<T*>(handle_->object);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when a target was set, even if it has since been destroyed.
    bool assigned() const { return handle_ != nullptr; }
    void reset() { handle_.reset(); }
    const ObjectHandle* handle() const { return handle_.get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace platform
