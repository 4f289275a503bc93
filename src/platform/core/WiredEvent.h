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
// While it is being raised, a removed listener is not called again and an added one waits
// for the next raise. A copy (as made by a clone) keeps the scene-data listeners only.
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
        // Never into the list being walked: that could move the running listener.
        (invoking_ > 0 ? added_ : listeners_).push_back({++nextId_, std::move(listener), false});
        return nextId_;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(added_, [id](const Entry& entry) { return entry.id == id; });
        for (Entry& entry : listeners_) {
            if (entry.id == id) entry.removed = true;
        }
        Compact();
    }
    void RemoveAllListeners() {
        added_.clear();
        for (Entry& entry : listeners_) entry.removed = true;
        Compact();
    }
    std::size_t listenerCount() const {
        std::size_t count = persistent_.size() + added_.size();
        for (const Entry& entry : listeners_) count += entry.removed ? 0 : 1;
        return count;
    }

    void Invoke(Args... args) {
        const std::array<Arg, sizeof...(Args)> packed{Arg(args)...};
        InvokePersistent(std::span<const Arg>(packed.data(), packed.size()));
        ++invoking_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!listeners_[i].removed) listeners_[i].call(args...);
        }
        --invoking_;
        Compact();
    }

    std::vector<ArgKind> argKinds() const override { return {ParamKind<Args>()...}; }

private:
    struct Entry {
        ListenerId id;
        Listener call;
        bool removed;
    };
    // Drops removed listeners and takes in added ones, once no raise is under way.
    void Compact() {
        if (invoking_ > 0) return;
        std::erase_if(listeners_, [](const Entry& entry) { return entry.removed; });
        for (Entry& entry : added_) listeners_.push_back(std::move(entry));
        added_.clear();
    }

    std::vector<Entry> listeners_;
    std::vector<Entry> added_;
    ListenerId nextId_ = 0;
    int invoking_ = 0;
};

namespace detail {
bool ReadWiredEvent(WiredEventBase& event, const DataNode& node, LoadContext& context);
void RemapWiredEvent(WiredEventBase& event, const RefRemap& remap);
}  // namespace detail

// Scene data: a list of {target: path, component: Type, operation: Name, arg: value}.
// `component: SceneObject` calls the object's own operations (SetActive). Without `arg` the
// listener takes the event's arguments when the operation accepts them, else none.
// Event classes derived from a WiredEvent (class GateEvent : public WiredEvent<int> {}) read
// the same way.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_base_of_v<WiredEventBase, E>>> {
    static std::string_view Name() { return "wired event"; }
    static bool Read(E& value, const DataNode& node, LoadContext& context) {
        return detail::ReadWiredEvent(value, node, context);
    }
    static void Remap(E& value, const RefRemap& remap) { detail::RemapWiredEvent(value, remap); }
};

}  // namespace platform
