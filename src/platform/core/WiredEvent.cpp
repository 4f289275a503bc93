/*
 * Reads an event's listeners from scene data and calls them when the event is raised.
 * ReadWiredEvent checks each entry against the reflected operations, settles whether the listener
 * gets a fixed argument, the event's own or none, and stores it; the target objects are filled in
 * later through callbacks. InvokePersistent then turns the stored mode into an argument list and
 * calls the operation by name on the scene object or on one of its components. The listener keeps
 * no overload, only a name and a mode, so the overload is chosen again on each raise.
 */
#include "platform/core/WiredEvent.h"

#include "platform/core/Log.h"

namespace platform {
namespace {

// The object's own operations reachable from scene data.
bool CallObjectOperation(SceneObject& target, Name operation, std::span<const Arg> args) {
    static const Name kSetActive("SetActive");
    // The argument must be exactly one Bool; an Int is not converted.
    if (operation == kSetActive && args.size() == 1 && KindOf(args[0]) == ArgKind::Bool) {
        target.SetActive(std::get<bool>(args[0]));
        return true;
    }
    return false;
}

// Must list the same operations as CallObjectOperation. A name accepted only here would load
// without an error and then do nothing when raised, since InvokePersistent ignores that function's
// result.
bool ObjectOperationExists(Name operation) {
    return operation == Name("SetActive");
}

// Reads into a local of the exact type and assigns it only on success, so a failed read leaves arg
// as it was, and a good one gives arg the kind that was asked for.
bool ParseFixedArg(Arg& arg, ArgKind kind, const DataNode& node, LoadContext& context) {
    switch (kind) {
        case ArgKind::Bool: {
            bool v = false;
            if (!FieldTraits<bool>::Read(v, node, context)) return false;
            arg = v;
            return true;
        }
        case ArgKind::Int: {
            int v = 0;
            if (!FieldTraits<int>::Read(v, node, context)) return false;
            arg = v;
            return true;
        }
        case ArgKind::Float: {
            float v = 0.0f;
            if (!FieldTraits<float>::Read(v, node, context)) return false;
            arg = v;
            return true;
        }
        case ArgKind::String: {
            std::string v;
            if (!FieldTraits<std::string>::Read(v, node, context)) return false;
            arg = v;
            return true;
        }
        case ArgKind::Vector3: {
            Vector3 v(0.0f);
            if (!FieldTraits<Vector3>::Read(v, node, context)) return false;
            arg = v;
            return true;
        }
        case ArgKind::Color: {
            Color v(1.0f);
            if (!FieldTraits<Color>::Read(v, node, context)) return false;
            arg = v;
            return true;
        }
        default:
            context.Error(node.mark(), std::string("a fixed argument of kind ") +
                                           ArgKindName(kind) + " cannot be written in scene data");
            return false;
    }
}

}  // namespace

void WiredEventBase::InvokePersistent(std::span<const Arg> eventArgs) const {
    // By index: a listener may bind more listeners to this event.
    const std::size_t count = persistent_.size();
    // The count is taken before the first call, so listeners bound during this raise wait for the
    // next one.
    for (std::size_t i = 0; i < count; ++i) {
        const PersistentListener& listener = persistent_[i];
        SceneObject* target = listener.target.get();
        // A null target is passed over without a log entry, unlike a missing component further
        // down.
        if (!target) continue;
        // Stays empty for Mode::None, which then matches only an operation without parameters.
        std::span<const Arg> args;
        if (listener.mode == PersistentListener::Mode::Fixed) {
            // A view of the stored value as a list of one; nothing is copied.
            args = std::span<const Arg>(&listener.fixed, 1);
        } else if (listener.mode == PersistentListener::Mode::Event) {
            args = eventArgs;
        }
        if (!listener.type) {
            CallObjectOperation(*target, listener.operation, args);
            continue;
        }
        Component* component = target->GetComponent(*listener.type);
        if (!component) {
            Log::Error("Event listener: \"" + target->name() + "\" has no " +
                       listener.type->name() + " for \"" + listener.operation.str() + "\"");
            continue;
        }
        // The operation is looked up in the record the component itself reports, which also
        // supplies the cast to the object pointer that the operation expects.
        component->type().Call(*component, listener.operation, args);
    }
}

namespace detail {

// Reports as many errors as it can in one pass: a bad entry sets ok to false and the loop moves
// on, so the good entries are stored even when the result is false.
bool ReadWiredEvent(WiredEventBase& event, const DataNode& node, LoadContext& context) {
    // The data replaces the listeners (an instance's override replaces its template's).
    event.persistentListeners().clear();
    // An explicit null is valid and leaves the event with no scene-data listeners.
    if (node.IsNull()) return true;
    if (!node.IsSequence()) {
        context.Error(node.mark(),
                      std::string("expected a list of listeners, found ") + node.KindName());
        return false;
    }
    const std::vector<ArgKind> eventKinds = event.argKinds();
    bool ok = true;
    std::vector<std::pair<std::size_t, const DataNode*>> targets;
    for (const DataNode& item : node.items()) {
        const DataNode* target = item.Find("target");
        const DataNode* component = item.Find("component");
        const DataNode* operation = item.Find("operation");
        // Only component and operation must be scalars here; the form of target is left to
        // ResolveObject.
        if (!item.IsMap() || !target || !component || !operation || !component->IsScalar() ||
            !operation->IsScalar()) {
            context.Error(item.mark(), "a listener needs target, component and operation");
            ok = false;
            continue;
        }
        // An unknown key fails the load but does not skip the entry, so its other mistakes are
        // reported too.
        for (std::size_t i = 0; i < item.entries().size(); ++i) {
            const std::string& key = item.entries()[i].first;
            if (key != "target" && key != "component" && key != "operation" && key != "arg") {
                context.Error(item.keyMark(i), "unknown listener key \"" + key + "\"");
                ok = false;
            }
        }
        PersistentListener listener;
        listener.operation = Name(operation->scalar());
        const DataNode* arg = item.Find("arg");
        // This name is matched before any type lookup. listener.type stays null, which is how
        // InvokePersistent knows to call the object itself.
        if (component->scalar() == "SceneObject") {
            if (!ObjectOperationExists(listener.operation)) {
                context.Error(operation->mark(),
                              "unknown operation \"" + operation->scalar() + "\" of SceneObject");
                ok = false;
                continue;
            }
            if (!arg) {
                context.Error(item.mark(), "SetActive needs an arg");
                ok = false;
                continue;
            }
            listener.mode = PersistentListener::Mode::Fixed;
            // The parse stands to the left of && so that it runs, and reports its errors, even
            // when ok is already false.
            ok = ParseFixedArg(listener.fixed, ArgKind::Bool, *arg, context) && ok;
        } else {
            listener.type = context.FindType(component->scalar());
            if (!listener.type || !listener.type->isComponent()) {
                context.Error(component->mark(),
                              "unknown component type \"" + component->scalar() + "\"");
                ok = false;
                continue;
            }
            const auto* overloads = listener.type->FindOperations(listener.operation);
            if (!overloads) {
                context.Error(operation->mark(), "unknown operation \"" + operation->scalar() +
                                                     "\" of " + listener.type->name());
                ok = false;
                continue;
            }
            const OperationInfo* chosen = nullptr;
            if (arg) {
                for (const OperationInfo& op : *overloads) {
                    // A fixed argument is a single value, so only overloads with one parameter
                    // qualify; the parameter's kind then decides how the value is parsed.
                    if (op.params.size() == 1) chosen = &op;
                }
                if (!chosen) {
                    context.Error(arg->mark(), listener.type->name() + "." + operation->scalar() +
                                                   " takes no argument");
                    ok = false;
                    continue;
                }
                listener.mode = PersistentListener::Mode::Fixed;
                ok = ParseFixedArg(listener.fixed, chosen->params[0], *arg, context) && ok;
            } else {
                for (const OperationInfo& op : *overloads) {
                    // The event's arguments fit when the counts match and each kind is equal or
                    // widens from Int to Float. An event passing Int can drive an operation taking
                    // Float, but one passing Float cannot drive one taking Int. An event without
                    // arguments matches an operation without parameters here, with an empty list.
                    if (op.params == eventKinds ||
                        (op.params.size() == eventKinds.size() &&
                         std::equal(op.params.begin(), op.params.end(), eventKinds.begin(),
                                    [](ArgKind p, ArgKind e) {
                                        return p == e || (p == ArgKind::Float && e == ArgKind::Int);
                                    }))) {
                        chosen = &op;
                        listener.mode = PersistentListener::Mode::Event;
                        break;
                    }
                }
                // Reached only if the event's arguments do not fit: an event passing Int may still
                // call an operation without parameters, and its value is dropped.
                if (!chosen) {
                    for (const OperationInfo& op : *overloads) {
                        if (op.params.empty()) {
                            chosen = &op;
                            listener.mode = PersistentListener::Mode::None;
                        }
                    }
                }
                if (!chosen) {
                    context.Error(operation->mark(),
                                  listener.type->name() + "." + operation->scalar() +
                                      " takes neither the event's arguments nor none");
                    ok = false;
                    continue;
                }
            }
        }
        // The size before the add is the index the listener will get. Rejected entries take no
        // index: if the second of three is bad, the others are stored at 0 and 1, so the position
        // in the data would not do.
        targets.emplace_back(event.persistentListeners().size(), target);
        event.AddPersistentListener(std::move(listener));
    }
    // Targets resolve once every object exists; the listeners are all stored by now.
    for (const auto& [index, targetNode] : targets) {
        // The callback holds the event by reference and the listener by index, so the event must
        // stay at its address, and its list in the same order, until the target is resolved.
        context.ResolveObject(*targetNode, [&event, index = index](SceneObject* object) {
            event.persistentListeners()[index].target = Ref<SceneObject>(object);
            return std::string();
        });
    }
    return ok;
}

// Only the targets refer to scene objects by Ref and need remapping; type, operation, mode and
// fixed argument stay as copied.
void RemapWiredEvent(WiredEventBase& event, const RefRemap& remap) {
    for (PersistentListener& listener : event.persistentListeners()) remap.Apply(listener.target);
}

}  // namespace detail
}  // namespace platform
