#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Name.h"

namespace platform {

class Component;

// One reflected field: read from scene data, copied by clones, remapped after a clone.
// `owner` always points at the reflected type itself (the TypeInfo does the cast).
class FieldInfo {
public:
    explicit FieldInfo(std::string name) : name_(std::move(name)) {}
    virtual ~FieldInfo() = default;
    const std::string& name() const { return name_; }
    virtual std::string_view typeName() const = 0;
    virtual bool Read(void* owner, const DataNode& node, LoadContext& context) const = 0;
    virtual void Copy(const void* from, void* to) const = 0;
    virtual void Remap(void* owner, const RefRemap& remap) const = 0;

private:
    std::string name_;
};

// One overload of an operation callable by name.
struct OperationInfo {
    Name name;
    std::vector<ArgKind> params;
    std::function<void(void* self, std::span<const Arg> args)> call;

    bool Accepts(std::span<const Arg> args) const;
};

enum Hook : unsigned {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
};

// Everything the engine knows about one component (or record) type.
class TypeInfo {
public:
    const std::string& name() const { return name_; }
    const TypeInfo* base() const { return base_; }
    bool IsA(const TypeInfo& other) const;
    unsigned hooks() const { return hooks_; }
    bool isComponent() const { return toSelf_ != nullptr; }
    // False for abstract component types and those without a default constructor.
    bool canCreate() const { return static_cast<bool>(create_); }

    const std::vector<std::unique_ptr<FieldInfo>>& fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view fieldName) const;
    // Every overload of `operation`, or nullptr when the type has none.
    const std::vector<OperationInfo>* FindOperations(Name operation) const;
    // The overload that accepts `args`, exact kinds before int-to-float; nullptr when none.
    static const OperationInfo* ChooseOverload(const std::vector<OperationInfo>& overloads,
                                               std::span<const Arg> args);
    // Calls the overload ChooseOverload picks; false when none does.
    bool Call(void* self, Name operation, std::span<const Arg> args) const;
    bool Call(Component& component, Name operation, std::span<const Arg> args) const;

    // For component types.
    std::unique_ptr<Component> Create() const;
    void* Self(Component& component) const { return toSelf_(&component); }
    const void* Self(const Component& component) const {
        return toSelf_(const_cast<Component*>(&component));
    }
    // Copies every reflected field (and those of base types) from one instance to another.
    void CopyFields(const Component& from, Component& to) const;
    // What is wrong with an instance's values as read from scene data ("" when nothing is):
    // the type's own ValidateData(), for limits that one field's type cannot express.
    std::string Validate(const void* self) const { return validate_ ? validate_(self) : ""; }
    void RemapFields(Component& component, const RefRemap& remap) const;

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    std::string name_;
    std::type_index cppType_ = typeid(void);
    const TypeInfo* base_ = nullptr;
    unsigned hooks_ = 0;
    std::function<std::unique_ptr<Component>()> create_;
    std::string (*validate_)(const void*) = nullptr;
    void* (*toSelf_)(Component*) = nullptr;
    std::vector<std::unique_ptr<FieldInfo>> fields_;
    std::unordered_map<std::uint32_t, std::vector<OperationInfo>> operations_;
};

namespace detail {

template <class T, class M>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, M T::*member) : FieldInfo(std::move(name)), member_(member) {}
    std::string_view typeName() const override { return FieldTraits<M>::Name(); }
    bool Read(void* owner, const DataNode& node, LoadContext& context) const override {
        return FieldTraits<M>::Read(static_cast<T*>(owner)->*member_, node, context);
    }
    void Copy(const void* from, void* to) const override {
        static_cast<T*>(to)->*member_ = static_cast<const T*>(from)->*member_;
    }
    void Remap(void* owner, const RefRemap& remap) const override {
        RemapValue(static_cast<T*>(owner)->*member_, remap);
    }

private:
    M T::*member_;
};

// A base type's field seen through a derived type.
template <class Derived, class Base>
class InheritedField final : public FieldInfo {
public:
    explicit InheritedField(const FieldInfo& baseField)
        : FieldInfo(baseField.name()), base_(baseField) {}
    std::string_view typeName() const override { return base_.typeName(); }
    bool Read(void* owner, const DataNode& node, LoadContext& context) const override {
        return base_.Read(Up(owner), node, context);
    }
    void Copy(const void* from, void* to) const override {
        base_.Copy(Up(const_cast<void*>(from)), Up(to));
    }
    void Remap(void* owner, const RefRemap& remap) const override { base_.Remap(Up(owner), remap); }

private:
    static void* Up(void* owner) { return static_cast<Base*>(static_cast<Derived*>(owner)); }
    const FieldInfo& base_;
};

template <class T, class R, class... P, std::size_t... I>
void CallMember(R (T::*fn)(P...), T& self, [[maybe_unused]] std::span<const Arg> args,
                std::index_sequence<I...>) {
    (self.*fn)(ArgAs<P>(args[I])...);
}

template <class T>
concept HasReflect = requires(TypeBuilder<T>& builder) {
    T::Reflect(builder);
};

}  // namespace detail

// Registers the fields and operations of T; T::Reflect(TypeBuilder<T>&) receives one.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        info_.fields_.push_back(
            std::make_unique<detail::MemberField<T, M>>(std::move(name), member));
        return *this;
    }

    template <class R, class... P>
    TypeBuilder& Operation(std::string_view name, R (T::*fn)(P...)) {
        static_assert(sizeof...(P) <= 2, "operations take at most two arguments");
        OperationInfo op;
        op.name = Name(name);
        op.params = {ParamKind<P>()...};
        op.call = [fn](void* self, std::span<const Arg> args) {
            detail::CallMember(fn, *static_cast<T*>(self), args, std::index_sequence_for<P...>{});
        };
        info_.operations_[op.name.id()].push_back(std::move(op));
        return *this;
    }

    // Takes the fields and operations of a reflected base type.
    template <class Base>
    TypeBuilder& Inherit();

private:
    TypeInfo& info_;
};

// Picks one overload of a member function for Operation(): Overload<bool>(&T::PauseGame).
// The parameter list is fixed by the class, never deduced, so Overload<>() picks the overload
// without parameters instead of being ambiguous.
template <class... P>
struct OverloadOf {
    template <class T, class R>
    constexpr auto operator()(R (T::*fn)(P...)) const {
        return fn;
    }
};
template <class... P>
inline constexpr OverloadOf<P...> Overload{};

// All reflected types, by name.
class TypeRegistry {
public:
    static TypeRegistry& Instance();
    const TypeInfo* Find(std::string_view name) const;

    // Registers T once (T::kTypeName names it; T::Reflect, when present, fills it).
    template <class T>
    const TypeInfo& Register();

    std::vector<std::string> Names() const;

    // One line for every C++ type that asked for a name another type already holds. Such a
    // type gets a record of its own that no scene can reach, so neither type writes through
    // the other's members; start-up reports these lines and stops.
    const std::vector<std::string>& conflicts() const { return conflicts_; }

private:
    TypeInfo& Add(std::string name, std::type_index cppType);
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> types_;
    std::vector<std::unique_ptr<TypeInfo>> unreachable_;
    std::vector<std::string> conflicts_;
};

// Types registered by the files that define them (TB_REGISTER_TYPE), gathered here so no
// shared list names them all. RegisterStartupTypes registers each one.
bool AddStartupType(const TypeInfo& (*registerType)());
// Registers every startup type; false when any name is held by two C++ types.
bool RegisterStartupTypes();

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo& info = TypeRegistry::Instance().Register<T>();
    return info;
}

template <class T>
template <class Base>
TypeBuilder<T>& TypeBuilder<T>::Inherit() {
    const TypeInfo& base = TypeOf<Base>();
    if (!info_.base_) info_.base_ = &base;
    for (const auto& field : base.fields()) {
        info_.fields_.push_back(std::make_unique<detail::InheritedField<T, Base>>(*field));
    }
    for (const auto& [id, overloads] : base.operations_) {
        for (const OperationInfo& op : overloads) {
            OperationInfo lifted = op;
            lifted.call = [call = op.call](void* self, std::span<const Arg> args) {
                call(static_cast<Base*>(static_cast<T*>(self)), args);
            };
            info_.operations_[id].push_back(std::move(lifted));
        }
    }
    return *this;
}

}  // namespace platform
