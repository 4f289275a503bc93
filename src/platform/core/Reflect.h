#pragma once

// Field traits and registration that need the whole scene model; included by SceneObject.h.

#include <concepts>
#include <string>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace platform {

namespace detail {
template <class T>
concept IsComponent = std::is_base_of_v<Component, T>;
template <class T>
concept IsRecord = HasReflect<T> && !std::is_base_of_v<Component, T>;

std::string MissingComponentText(const SceneObject& object, std::string_view typeName);
}  // namespace detail

// A reference to a scene object: its path in the file, or {template: "file.yaml"}.
template <>
struct FieldTraits<Ref<SceneObject>> {
    static std::string_view Name() { return "object reference"; }
    static bool Read(Ref<SceneObject>& value, const DataNode& node, LoadContext& context) {
        value.reset();
        if (node.IsNull()) return true;
        context.ResolveObject(node, [&value](SceneObject* object) {
            value = Ref<SceneObject>(object);
            return std::string();
        });
        return true;
    }
    static void Remap(Ref<SceneObject>& value, const RefRemap& remap) { remap.Apply(value); }
};

// A reference to a component: the path of its object; the component is the first of the
// field's type on that object.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string_view Name() { return TypeOf<T>().name(); }
    static bool Read(Ref<T>& value, const DataNode& node, LoadContext& context) {
        value.reset();
        if (node.IsNull()) return true;
        context.ResolveObject(node, [&value](SceneObject* object) {
            T* component = object->GetComponent<T>();
            if (!component) return detail::MissingComponentText(*object, TypeOf<T>().name());
            value = Ref<T>(component);
            return std::string();
        });
        return true;
    }
    static void Remap(Ref<T>& value, const RefRemap& remap) { remap.Apply(value); }
};

// Nested records (a camera's `position` settings and the like): a map of their fields.
template <class R>
struct FieldTraits<R, std::enable_if_t<detail::IsRecord<R>>> {
    static std::string_view Name() { return TypeOf<R>().name(); }
    static bool Read(R& value, const DataNode& node, LoadContext& context);
    static void Remap(R& value, const RefRemap& remap) {
        for (const auto& field : TypeOf<R>().fields()) field->Remap(&value, remap);
    }
};

namespace detail {
bool ReadRecord(const TypeInfo& type, void* record, const DataNode& node, LoadContext& context);
}

template <class R>
bool FieldTraits<R, std::enable_if_t<detail::IsRecord<R>>>::Read(R& value, const DataNode& node,
                                                                 LoadContext& context) {
    return detail::ReadRecord(TypeOf<R>(), &value, node, context);
}

template <class T>
const TypeInfo& TypeRegistry::Register() {
    TypeInfo& info = Add(std::string(T::kTypeName), typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info.create_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        info.toSelf_ = [](Component* component) -> void* { return static_cast<T*>(component); };
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
            info.hooks_ |= kHookUpdate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
            info.hooks_ |= kHookFixedUpdate;
        }
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
            info.hooks_ |= kHookLateUpdate;
        }
    }
    if constexpr (requires(const T& value) {
                      { value.ValidateData() } -> std::convertible_to<std::string>;
                  }) {
        info.validate_ = [](const void* self) -> std::string {
            return static_cast<const T*>(self)->ValidateData();
        };
    }
    if constexpr (detail::HasReflect<T>) {
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
    }
    return info;
}

}  // namespace platform

// Put in the .cpp file of a reflected type, inside its namespace: the type is registered at
// start-up (RegisterStartupTypes) without being named in any shared list.
#define TB_REGISTER_TYPE(T)                              \
    [[maybe_unused]] static const bool tbRegistered##T = \
        ::platform::AddStartupType(&::platform::TypeOf<T>)
