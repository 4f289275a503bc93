#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/DataNode.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class SceneObject;
class TypeInfo;
class Asset;
template <class T>
class TypeBuilder;

// What a field reader may ask of the loader while it reads one file.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Reports an error at `mark`; the whole load fails.
    virtual void Error(const DataMark& mark, std::string message) = 0;
    // Resolves a reference to a scene object once every object of the file exists. `node` is
    // the reference as written (an object path, or a map naming a template file). `assign`
    // returns an error text, or an empty string when it accepted the object.
    virtual void ResolveObject(const DataNode& node,
                               std::function<std::string(SceneObject*)> assign) = 0;
    // Loads an asset of the named kind (sound clip, mixer snapshot, material, ...).
    virtual std::shared_ptr<Asset> LoadAsset(std::string_view kind, const DataNode& node) = 0;
    virtual const TypeInfo* FindType(std::string_view name) const = 0;
};

// Points references into a cloned subtree at the copies.
class RefRemap {
public:
    explicit RefRemap(const std::unordered_map<const ObjectHandle*, Object*>& map) : map_(map) {}
    template <class T>
    void Apply(Ref<T>& ref) const {
        auto found = map_.find(ref.handle());
        if (found != map_.end()) ref = Ref<T>(static_cast<T*>(found->second));
    }

private:
    const std::unordered_map<const ObjectHandle*, Object*>& map_;
};

// How a field type is read from scene data and remapped in clones. Specialise it for new field
// types; `Read` reports its own errors through the context and returns false on failure.
template <class M, class Enable = void>
struct FieldTraits;

template <class M>
void RemapValue(M& value, const RefRemap& remap) {
    if constexpr (requires { FieldTraits<M>::Remap(value, remap); }) {
        FieldTraits<M>::Remap(value, remap);
    }
}

namespace detail {
bool ReadBool(bool& value, const DataNode& node, LoadContext& context);
bool ReadInt(int& value, const DataNode& node, LoadContext& context);
bool ReadFloat(float& value, const DataNode& node, LoadContext& context);
bool ReadString(std::string& value, const DataNode& node, LoadContext& context);
bool ReadFloats(float* values, int count, const DataNode& node, LoadContext& context,
                std::string_view typeName);
bool ReadEnum(int& value, const DataNode& node, LoadContext& context, std::string_view typeName,
              const std::vector<std::pair<std::string_view, int>>& names);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static std::string_view Name() { return "bool"; }
    static bool Read(bool& v, const DataNode& n, LoadContext& c) {
        return detail::ReadBool(v, n, c);
    }
};
template <>
struct FieldTraits<int> {
    static std::string_view Name() { return "int"; }
    static bool Read(int& v, const DataNode& n, LoadContext& c) { return detail::ReadInt(v, n, c); }
};
template <>
struct FieldTraits<float> {
    static std::string_view Name() { return "float"; }
    static bool Read(float& v, const DataNode& n, LoadContext& c) {
        return detail::ReadFloat(v, n, c);
    }
};
template <>
struct FieldTraits<std::string> {
    static std::string_view Name() { return "string"; }
    static bool Read(std::string& v, const DataNode& n, LoadContext& c) {
        return detail::ReadString(v, n, c);
    }
};
template <>
struct FieldTraits<Vector2> {
    static std::string_view Name() { return "vector2"; }
    static bool Read(Vector2& v, const DataNode& n, LoadContext& c) {
        return detail::ReadFloats(&v.x, 2, n, c, Name());
    }
};
template <>
struct FieldTraits<Vector3> {
    static std::string_view Name() { return "vector3"; }
    static bool Read(Vector3& v, const DataNode& n, LoadContext& c) {
        return detail::ReadFloats(&v.x, 3, n, c, Name());
    }
};
// Colours are [r, g, b] or [r, g, b, a], each in [0, 1].
template <>
struct FieldTraits<Color> {
    static std::string_view Name() { return "color"; }
    static bool Read(Color& v, const DataNode& n, LoadContext& c);
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> {
    static std::string_view Name() { return "rotation"; }
    static bool Read(Quaternion& v, const DataNode& n, LoadContext& c);
};

// Enums list their names: template <> struct EnumNames<E> { static const std::vector<...>& Get(); }
template <class E>
struct EnumNames;

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string_view Name() { return EnumNames<E>::kTypeName; }
    static bool Read(E& v, const DataNode& n, LoadContext& c) {
        static const std::vector<std::pair<std::string_view, int>> names = [] {
            std::vector<std::pair<std::string_view, int>> made;
            for (const auto& [name, value] : EnumNames<E>::Get()) {
                made.emplace_back(name, static_cast<int>(value));
            }
            return made;
        }();
        int raw = static_cast<int>(v);
        if (!detail::ReadEnum(raw, n, c, Name(), names)) return false;
        v = static_cast<E>(raw);
        return true;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string_view Name() {
        static const std::string name = "list of " + std::string(FieldTraits<T>::Name());
        return name;
    }
    static bool Read(std::vector<T>& v, const DataNode& n, LoadContext& c) {
        if (!n.IsSequence()) {
            if (n.IsNull()) {
                v.clear();
                return true;
            }
            c.Error(n.mark(), "expected " + std::string(Name()) + ", found " + n.KindName());
            return false;
        }
        v.clear();
        v.resize(n.items().size());
        bool ok = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
            ok = FieldTraits<T>::Read(v[i], n.items()[i], c) && ok;
        }
        return ok;
    }
    static void Remap(std::vector<T>& v, const RefRemap& remap) {
        for (T& item : v) RemapValue(item, remap);
    }
};

}  // namespace platform
