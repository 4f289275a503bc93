#pragma once

#include <string>
#include <type_traits>
#include <variant>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

// The argument of a call by name, a wired-event listener or a delayed call.
using Arg = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Color,
                         Quaternion, Object*>;

enum class ArgKind { None, Bool, Int, Float, String, Vector2, Vector3, Color, Quaternion, Object };

inline ArgKind KindOf(const Arg& arg) {
    return static_cast<ArgKind>(arg.index());
}
const char* ArgKindName(ArgKind kind);

template <class T>
struct ArgTraits;

template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kKind = ArgKind::Bool;
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kKind = ArgKind::Int;
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kKind = ArgKind::Float;
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kKind = ArgKind::String;
};
template <>
struct ArgTraits<Vector2> {
    static constexpr ArgKind kKind = ArgKind::Vector2;
};
template <>
struct ArgTraits<Vector3> {
    static constexpr ArgKind kKind = ArgKind::Vector3;
};
template <>
struct ArgTraits<Color> {
    static constexpr ArgKind kKind = ArgKind::Color;
};
template <>
struct ArgTraits<Quaternion> {
    static constexpr ArgKind kKind = ArgKind::Quaternion;
};

template <class P>
using ArgValue = std::remove_cvref_t<P>;

// The kind a parameter of type P takes from an Arg.
template <class P>
constexpr ArgKind ParamKind() {
    using V = ArgValue<P>;
    if constexpr (std::is_pointer_v<V>) {
        return ArgKind::Object;
    } else if constexpr (std::is_same_v<V, std::string_view>) {
        return ArgKind::String;
    } else {
        return ArgTraits<V>::kKind;
    }
}

// Whether `arg` can feed a parameter of `kind`: exact kinds, int to float, and any object
// pointer (checked again by the receiver's dynamic type).
bool ArgFits(const Arg& arg, ArgKind kind);

template <class P>
decltype(auto) ArgAs(const Arg& arg) {
    using V = ArgValue<P>;
    if constexpr (std::is_pointer_v<V>) {
        Object* object = std::get<Object*>(arg);
        return dynamic_cast<V>(object);
    } else if constexpr (std::is_same_v<V, std::string_view>) {
        return std::string_view(std::get<std::string>(arg));
    } else if constexpr (std::is_same_v<V, float>) {
        // A prvalue on both paths: decltype(auto) must deduce one type.
        if (const int* asInt = std::get_if<int>(&arg)) return static_cast<float>(*asInt);
        return static_cast<float>(std::get<float>(arg));
    } else {
        return static_cast<const V&>(std::get<V>(arg));
    }
}

}  // namespace platform
