/*
 * Names argument kinds and decides which values fit a parameter; KindOf casts the variant's index,
 * so ArgKind must list its kinds in the order of Arg's alternatives.
 */
#include "platform/core/Arg.h"

namespace platform {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Vector2:
            return "vector2";
        case ArgKind::Vector3:
            return "vector3";
        case ArgKind::Color:
            return "color";
        case ArgKind::Quaternion:
            return "quaternion";
        case ArgKind::Object:
            return "object";
    }
    return "?";
}

bool ArgFits(const Arg& arg, ArgKind kind) {
    const ArgKind given = KindOf(arg);
    if (given == kind) return true;
    // An int fits a float parameter because ArgAs converts it; a float does not fit an int.
    return kind == ArgKind::Float && given == ArgKind::Int;
}

}  // namespace platform
