#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace game {

class PanelAnchor;
class PanelStackParams;

// The navigation history of the menu panels: the root at the bottom, opened panels above.
// A push plays the new panel's "animIn" anchor forward and the one below's "animOut" forward;
// a pop plays them backward. Pushed copies of template panels are destroyed once they have
// left (when the popped panel's name contains "clone" in any letter case).
//
// Rules where the behaviour is ours to choose:
// - A panel without an "animIn" anchor cannot be pushed or popped: the request logs an error
//   and changes nothing. A missing "animOut" on the panel below logs an error; the push or
//   pop goes on without it.
// - A push onto an empty stack (the root itself popped) has no panel below: the panel is
//   pushed and plays its "animIn" alone.
// - A panel whose "animIn" is still moving is neither pushed nor popped (the request is
//   ignored): re-pushing a panel still sliding out, or popping one still sliding in, would end
//   its motion announced in the other direction, leaving the push or pop flag unset for good
//   and every later push or pop refused.
class PanelStack : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PanelStack";
    static void Reflect(platform::TypeBuilder<PanelStack>& t);

    platform::Ref<platform::SceneObject> rootPanel;

    void Start() override;

    void AddToStack(platform::SceneObject* item);
    void AddToStack(platform::SceneObject* item, PanelStackParams* _params);
    void AddToStackWithNewInstance(platform::SceneObject* item);
    void AddToStackWithNewInstance(platform::SceneObject* item, PanelStackParams* _params);
    // Also yields the panel that became the top (none when the stack is empty or the pop was
    // refused).
    platform::SceneObject* RemoveFromStack();
    void BackToRoot();
    static void ResetPanelAnchors(platform::SceneObject* item);
    void StackAnimationPushComplete();
    void StackAnimationPopComplete();

    // Bottom first.
    const std::vector<platform::Ref<platform::SceneObject>>& panels() const { return stack; }
    platform::SceneObject* top() const { return stack.empty() ? nullptr : stack.back().get(); }
    bool Contains(const platform::SceneObject* item) const;
    bool pushComplete() const { return _stackAnimationPushComplete; }
    bool popComplete() const { return _stackAnimationPopComplete; }

private:
    // Each anchor the stack listens to, with its listeners' ids.
    struct Listening {
        platform::Ref<PanelAnchor> anchor;
        bool pop = false;
        unsigned id = 0;
    };
    void ListenOnce(PanelAnchor& anchor, bool pop);
    platform::Routine AddToStackDelayed(platform::Ref<platform::SceneObject> copy,
                                        platform::Ref<PanelStackParams> params, bool withParams,
                                        float delay);
    platform::SceneObject* CopyOf(platform::SceneObject* item);
    void DropDeadEntries();

    std::vector<platform::Ref<platform::SceneObject>> stack;
    bool _stackAnimationPushComplete = true;
    bool _stackAnimationPopComplete = true;
    platform::Ref<platform::SceneObject> tempPop;
    std::vector<Listening> listening_;
};

}  // namespace game
