/*
 * Keeps the open panels in order, the last one on top, and animates each change. A push plays the
 * new panel's "animIn" anchor forward and the covered panel's "animOut" forward; a pop plays both
 * backward. A push, or a pop that uncovers another panel, lowers its own flag, and further ones of
 * that kind are refused until the listener on "animIn" raises it again. Copies are pushed by a
 * routine after a short wait. References to destroyed panels and anchors are cleared before a push
 * or pop.
 */
#include "panels/PanelStack.h"

#include <algorithm>
#include <cctype>

#include "panels/MoveInHierarchy.h"
#include "panels/PanelAnchor.h"
#include "panels/PanelStackParams.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace game {

TB_REGISTER_TYPE(PanelStack);

using platform::Overload;
using platform::Ref;
using platform::SceneObject;

namespace {
const platform::Name kStackParams("StackParams");

// Logs an error when the anchor is missing. Without "animIn" the push or pop is refused; without
// "animOut" only the other panel's motion is left out.
PanelAnchor* RequireAnchor(const SceneObject& panel, std::string_view name) {
    PanelAnchor* anchor = PanelAnchor::FindByName(&panel, name);
    if (!anchor) {
        platform::Log::Error("PanelStack - panel \"" + panel.name() + "\" has no anchor \"" +
                             std::string(name) + "\"");
    }
    return anchor;
}

bool NameSaysCopy(const std::string& name) {
    std::string lower = name;
    // Taking the character as unsigned matters: std::tolower is undefined for negative values,
    // which a plain char can hold outside ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("clone") != std::string::npos;
}
}  // namespace

void PanelStack::Reflect(platform::TypeBuilder<PanelStack>& t) {
    t.Field("rootPanel", &PanelStack::rootPanel)
        .Operation("AddToStack", Overload<SceneObject*>(&PanelStack::AddToStack))
        .Operation("AddToStack", Overload<SceneObject*, PanelStackParams*>(&PanelStack::AddToStack))
        .Operation("AddToStackWithNewInstance",
                   Overload<SceneObject*>(&PanelStack::AddToStackWithNewInstance))
        .Operation("AddToStackWithNewInstance", Overload<SceneObject*, PanelStackParams*>(
                                                    &PanelStack::AddToStackWithNewInstance))
        .Operation("RemoveFromStack", &PanelStack::RemoveFromStack)
        .Operation("BackToRoot", &PanelStack::BackToRoot)
        .Operation("StackAnimationPushComplete", &PanelStack::StackAnimationPushComplete)
        .Operation("StackAnimationPopComplete", &PanelStack::StackAnimationPopComplete);
}

// The root enters without animation, and only if it is not on the stack already.
void PanelStack::Start() {
    if (rootPanel && !Contains(rootPanel.get())) stack.emplace_back(rootPanel.get());
}

bool PanelStack::Contains(const SceneObject* item) const {
    return std::any_of(stack.begin(), stack.end(),
                       [item](const Ref<SceneObject>& entry) { return entry.get() == item; });
}

// A destroyed panel leaves an empty reference behind. It has to go before the last entry is used,
// since a pop dereferences it.
void PanelStack::DropDeadEntries() {
    std::erase_if(stack, [](const Ref<SceneObject>& entry) { return !entry; });
    std::erase_if(listening_, [](const Listening& entry) { return !entry.anchor; });
}

// Keeps at most one listener per anchor and direction. The listener stays on the event after it
// fires, so without the removal a panel pushed three times would report each end three times.
void PanelStack::ListenOnce(PanelAnchor& anchor, bool pop) {
    AnimationCompleteEvent& event =
        pop ? anchor.animationReverseComplete : anchor.animationComplete;
    for (auto it = listening_.begin(); it != listening_.end(); ++it) {
        if (it->anchor.get() == &anchor && it->pop == pop) {
            event.RemoveListener(it->id);
            listening_.erase(it);
            break;
        }
    }
    // The anchor's event can outlive this stack, so the listener holds a reference it can test
    // instead of a bare pointer.
    const Ref<PanelStack> self(this);
    const unsigned id = event.AddListener([self, pop] {
        if (!self) return;
        if (pop) {
            self->StackAnimationPopComplete();
        } else {
            self->StackAnimationPushComplete();
        }
    });
    listening_.push_back({Ref<PanelAnchor>(&anchor), pop, id});
}

void PanelStack::AddToStack(SceneObject* item) {
    DropDeadEntries();
    if (!item || !_stackAnimationPushComplete || Contains(item)) return;
    PanelAnchor* animIn = RequireAnchor(*item, "animIn");
    // A panel still sliding out would end its motion announced the wrong way round.
    if (!animIn || !animIn->isIdle()) return;
    // Lowered before the animation starts, because an anchor with nothing to move completes inside
    // AnimateAnchors and raises the flag again there.
    _stackAnimationPushComplete = false;
    SceneObject* below = top();
    stack.emplace_back(item);
    // Move takes a step, not an index. With the item at 2 and the panel below at 4, the step is 5
    // and the target 7, or the last place if there are fewer siblings. Under a shared parent the
    // item thus ends up drawn over the panel below.
    if (below) MoveInHierarchy::Move(item, below->GetSiblingIndex() + 1);
    ListenOnce(*animIn, false);
    animIn->AnimateAnchors(false);
    if (!below) return;
    if (PanelAnchor* animOut = RequireAnchor(*below, "animOut")) animOut->AnimateAnchors(false);
}

// The message follows the push even when that was refused or the set is null, so the panel needs a
// "StackParams" receiver in either case.
void PanelStack::AddToStack(SceneObject* item, PanelStackParams* _params) {
    AddToStack(item);
    if (!item) return;
    item->SendMessage(kStackParams, static_cast<platform::Object*>(_params),
                      platform::Receiver::Required);
}

SceneObject* PanelStack::CopyOf(SceneObject* item) {
    if (!item) return nullptr;
    SceneObject& copy = scene().Instantiate(*item, item->parent());
    // The source may be an inactive template; the copy has to be active for its anchors to start
    // up before the push.
    copy.SetActive(true);
    return &copy;
}

void PanelStack::AddToStackWithNewInstance(SceneObject* item) {
    SceneObject* copy = CopyOf(item);
    if (!copy) return;
    StartRoutine(AddToStackDelayed(copy, nullptr, false, platform::Time::deltaTime()));
}

// Passes true so that the message is sent even for a null set, as in the direct push with
// parameters.
void PanelStack::AddToStackWithNewInstance(SceneObject* item, PanelStackParams* _params) {
    SceneObject* copy = CopyOf(item);
    if (!copy) return;
    StartRoutine(AddToStackDelayed(copy, _params, true, platform::Time::deltaTime()));
}

platform::Routine PanelStack::AddToStackDelayed(Ref<SceneObject> copy, Ref<PanelStackParams> params,
                                                bool withParams, float delay) {
    // Long enough for the copy's anchors to run their start-up reset.
    co_await platform::WaitSeconds{delay};
    // The copy may be destroyed during the wait, which is why the routine holds references and
    // tests this one.
    if (!copy) co_return;
    if (withParams) {
        AddToStack(copy.get(), params.get());
    } else {
        AddToStack(copy.get());
    }
}

// Returns the panel now on top. Null means either that the pop was refused or that the last panel
// has just been taken off.
SceneObject* PanelStack::RemoveFromStack() {
    tempPop.reset();
    DropDeadEntries();
    if (!_stackAnimationPopComplete || stack.empty()) return nullptr;
    SceneObject* removed = stack.back().get();
    PanelAnchor* animIn = RequireAnchor(*removed, "animIn");
    // Likewise a panel still sliding in: its push would never be announced.
    if (!animIn || !animIn->isIdle()) return nullptr;
    // The panel leaves the list at once, so Contains is already false while it is still sliding
    // out.
    stack.pop_back();
    ListenOnce(*animIn, true);
    animIn->AnimateAnchors(true);
    tempPop = removed;
    if (stack.empty()) return nullptr;
    _stackAnimationPopComplete = false;
    SceneObject* newTop = top();
    if (PanelAnchor* animOut = RequireAnchor(*newTop, "animOut")) animOut->AnimateAnchors(true);
    return newTop;
}

// Empties the stack without animation, resetting the anchors of each panel, and puts the root back
// as the only entry. Without a root the stack stays empty.
void PanelStack::BackToRoot() {
    while (!stack.empty()) {
        // May be null for a destroyed panel, since dead entries are not dropped here;
        // ResetPanelAnchors accepts that.
        SceneObject* panel = stack.back().get();
        stack.pop_back();
        ResetPanelAnchors(panel);
    }
    if (!rootPanel) return;
    rootPanel->SetActive(true);
    ResetPanelAnchors(rootPanel.get());
    stack.emplace_back(rootPanel.get());
}

void PanelStack::ResetPanelAnchors(SceneObject* item) {
    if (!item) return;
    for (PanelAnchor* anchor : item->GetComponents<PanelAnchor>()) anchor->ResetToDefault();
}

void PanelStack::StackAnimationPushComplete() {
    _stackAnimationPushComplete = true;
}

// Lets the next pop through, then destroys the popped panel if its name contains "clone" in any
// letter case. Other panels are kept for a later push, so a panel meant to be reused must not have
// that word in its name.
void PanelStack::StackAnimationPopComplete() {
    _stackAnimationPopComplete = true;
    if (SceneObject* popped = tempPop.get(); popped && NameSaysCopy(popped->name())) {
        scene().Destroy(*popped);
    }
}

}  // namespace game
