/*
 * Finds reflected types, fields and operations by name at run time and calls operations with
 * arguments packed as Arg values. Registration functions are queued through AddStartupType, and
 * RegisterStartupTypes then runs the queue, which fills the one TypeRegistry. A call by name goes
 * from the operation's id to its overloads, then to the one that fits, whose stored function casts
 * the raw object pointer back to its class.
 */
#include "platform/core/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace platform {

// The counts must be equal before any kind is compared, so an operation without parameters accepts
// only an empty list.
bool OperationInfo::Accepts(std::span<const Arg> args) const {
    if (args.size() != params.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!ArgFits(args[i], params[i])) return false;
    }
    return true;
}

// Compares record addresses, not names, and a type counts as its own base. Inherit sets base_ only
// once, so a second inherited base adds its fields and operations but is not found here.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* at = this; at; at = at->base_) {
        if (at == &other) return true;
    }
    return false;
}

// The first match wins: if a type registers a field before Inherit brings in one of the same name,
// its own is returned.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& field : fields_) {
        if (field->name() == fieldName) return field.get();
    }
    return nullptr;
}

const std::vector<OperationInfo>* TypeInfo::FindOperations(Name operation) const {
    auto found = operations_.find(operation.id());
    return found == operations_.end() ? nullptr : &found->second;
}

namespace {
bool TakesExactly(const OperationInfo& op, std::span<const Arg> args) {
    if (args.size() != op.params.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (KindOf(args[i]) != op.params[i]) return false;
    }
    return true;
}
}  // namespace

const OperationInfo* TypeInfo::ChooseOverload(const std::vector<OperationInfo>& overloads,
                                              std::span<const Arg> args) {
    const OperationInfo* chosen = nullptr;
    for (const OperationInfo& op : overloads) {
        if (TakesExactly(op, args)) return &op;
        // Only a fallback, so the search goes on: for one Int argument and the overloads (Float),
        // (Int), the first is remembered here, then the second is returned as exact.
        if (!chosen && op.Accepts(args)) chosen = &op;
    }
    return chosen;
}

bool TypeInfo::Call(void* self, Name operation, std::span<const Arg> args) const {
    const std::vector<OperationInfo>* overloads = FindOperations(operation);
    if (!overloads) return false;
    const OperationInfo* chosen = ChooseOverload(*overloads, args);
    if (!chosen) return false;
    chosen->call(self, args);
    return true;
}

bool TypeInfo::Call(Component& component, Name operation, std::span<const Arg> args) const {
    return Call(Self(component), operation, args);
}

std::unique_ptr<Component> TypeInfo::Create() const {
    return create_ ? create_() : nullptr;
}

// Both objects must be of this type, because the fields cast the raw pointers without a check.
void TypeInfo::CopyFields(const Component& from, Component& to) const {
    const void* source = Self(from);
    void* target = Self(to);
    for (const auto& field : fields_) field->Copy(source, target);
}

void TypeInfo::RemapFields(Component& component, const RefRemap& remap) const {
    void* self = Self(component);
    for (const auto& field : fields_) field->Remap(self, remap);
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto found = types_.find(std::string(name));
    return found == types_.end() ? nullptr : found->second.get();
}

namespace {

std::string CppName(std::type_index type) {
    int status = 0;
    // The demangled buffer comes from malloc, so it is copied into a string and then freed; on
    // failure the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

// A function-local static exists from its first use, so static initializers in other source files
// can add to it in whatever order they run.
std::vector<const TypeInfo& (*)()>& StartupTypes() {
    static std::vector<const TypeInfo& (*)()> types;
    return types;
}

}  // namespace

TypeInfo& TypeRegistry::Add(std::string name, std::type_index cppType) {
    auto& slot = types_[name];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->name_ = std::move(name);
        slot->cppType_ = cppType;
        return *slot;
    }
    if (slot->cppType_ == cppType) return *slot;
    std::string conflict = "type name \"" + name + "\" is registered by both " +
                           CppName(slot->cppType_) + " and " + CppName(cppType);
    Log::Error(conflict);
    conflicts_.push_back(std::move(conflict));
    // Held by pointer, so the returned reference stays valid when the vector grows.
    auto& detached = unreachable_.emplace_back(std::make_unique<TypeInfo>());
    detached->name_ = std::move(name);
    detached->cppType_ = cppType;
    return *detached;
}

bool AddStartupType(const TypeInfo& (*registerType)()) {
    StartupTypes().push_back(registerType);
    return true;
}

bool RegisterStartupTypes() {
    // Every registration runs before the check, so a single start-up gathers all the conflicts.
    for (auto registerType : StartupTypes()) registerType();
    return TypeRegistry::Instance().conflicts().empty();
}

// The order is that of the hash map, so it is unspecified; detached records are left out.
std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : types_) names.push_back(name);
    return names;
}

}  // namespace platform
