#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/SceneObject.h"

namespace platform {

// A listener bound in scene data: an operation of a component type on a target object,
// called with a fixed argument, with the event's own arguments, or with none.
struct PersistentListener {
    enum class Mode { None, Fixed, Event };
    Ref<SceneObject> target;
    // nullptr: an operation of the scene object itself (such as SetActive).
    const TypeInfo* type = nullptr;
    Name operation;
    Mode mode = Mode::None;
    Arg fixed;
};

class WiredEventBase {
public:
    const std::vector<PersistentListener>& persistentListeners() const { return persistent_; }
    std::vector<PersistentListener>& persistentListeners() { return persistent_; }
    void AddPersistentListener(PersistentListener listener) {
        persistent_.push_back(std::move(listener));
    }
    // How many arguments the event passes and of which kinds.
    virtual std::vector<ArgKind> argKinds() const = 0;

protected:
    WiredEventBase() = default;
    ~WiredEventBase() = default;
    WiredEventBase(const WiredEventBase&) = default;
    WiredEventBase& operator=(const WiredEventBase&) = default;
    void InvokePersistent(std::span<const Arg> eventArgs) const;

    std::vector<PersistentListener> persistent_;
};

// A wired event with zero, one or two typed arguments. Raised synchronously: listeners
// bound in scene data first, in their order, then listeners added in code, in theirs.
// A copy (as made by a clone) keeps the scene-data listeners only.
template <class... Args>
class WiredEvent : public WiredEventBase {
    static_assert(sizeof...(Args) <= 2, "wired events carry at most two arguments");

public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = unsigned;

    WiredEvent() = default;
    WiredEvent(const WiredEvent& other) : WiredEventBase(other) {}
    WiredEvent& operator=(const WiredEvent& other) {
        WiredEventBase::operator=(other);
        return *this;
    }

    ListenerId AddListener(Listener listener) {
        listeners_.push_back({++nextId_, std::move(listener)});
        return nextId_;
    }
    void RemoveListener(ListenerId id) {
        for (auto& entry : listeners_) {
            if (entry.id == id) entry.call = nullptr;
        }
    }
    void RemoveAllListeners() {
        for (auto& entry : listeners_) entry.call = nullptr;
    }
    std::size_t listenerCount() const {
        std::size_t count = persistent_.size();
        for (const auto& entry : listeners_) count += entry.call ? 1 : 0;
        return count;
    }

    void Invoke(Args... args) {
        const std::array<Arg, sizeof...(Args)> packed{Arg(args)...};
        InvokePersistent(std::span<const Arg>(packed.data(), packed.size()));
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (listeners_[i].call) {
                Listener call = listeners_[i].call;
                call(args...);
            }
        }
        std::erase_if(listeners_, [](const Entry& entry) { return !entry.call; });
    }

    std::vector<ArgKind> argKinds() const override { return {ParamKind<Args>()...}; }

private:
    struct Entry {
        ListenerId id;
        Listener call;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 0;
};

namespace detail {
bool ReadWiredEvent(WiredEventBase& event, const DataNode& node, LoadContext& context);
void RemapWiredEvent(WiredEventBase& event, const RefRemap& remap);
}  // namespace detail

// Scene data: a list of {target: path, component: Type, operation: Name, arg: value}.
// `component: SceneObject` calls the object's own operations (SetActive). Without `arg` the
// listener takes the event's arguments when the operation accepts them, else none.
template <class... Args>
struct FieldTraits<WiredEvent<Args...>> {
    static std::string_view Name() { return "wired event"; }
    static bool Read(WiredEvent<Args...>& value, const DataNode& node, LoadContext& context) {
        return detail::ReadWiredEvent(value, node, context);
    }
    static void Remap(WiredEvent<Args...>& value, const RefRemap& remap) {
        detail::RemapWiredEvent(value, remap);
    }
};

}  // namespace platform
