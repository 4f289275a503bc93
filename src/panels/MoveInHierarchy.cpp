/*
 * Changes the place of scene objects among their siblings by reading and setting sibling indices.
 * The member forms, callable by name, pass their own object to the static forms, which other code
 * can call without an instance and which do nothing when given a null object.
 */
#include "panels/MoveInHierarchy.h"

#include <algorithm>

namespace game {

TB_REGISTER_TYPE(MoveInHierarchy);

using platform::Overload;
using platform::SceneObject;

void MoveInHierarchy::Reflect(platform::TypeBuilder<MoveInHierarchy>& t) {
    t.Operation("Move", Overload<int>(&MoveInHierarchy::Move))
        .Operation("Switch", Overload<SceneObject*>(&MoveInHierarchy::Switch))
        .Operation("MoveAfterItem", Overload<SceneObject*>(&MoveInHierarchy::MoveAfterItem));
}

void MoveInHierarchy::Move(int delta) {
    Move(&object(), delta);
}

void MoveInHierarchy::Move(SceneObject* item, int delta) {
    if (!item) return;
    // Widened so a huge step clamps instead of overflowing.
    const long long to = static_cast<long long>(item->GetSiblingIndex()) + delta;
    // At index 2, a step of -5 gives -3 and is clamped to 0. The upper bound still fits an int and
    // stands for "last", since an index past the end means the last place.
    item->SetSiblingIndex(static_cast<int>(std::clamp<long long>(to, 0, 1 << 30)));
}

void MoveInHierarchy::Switch(SceneObject* item2) {
    Switch(&object(), item2);
}

void MoveInHierarchy::Switch(SceneObject* item1, SceneObject* item2) {
    if (!item1 || !item2) return;
    // Both indices are read before either object moves, because the first move shifts the siblings
    // in between. With A at 1 and B at 3, B goes to 1, which pushes A to 2, and A then goes to 3.
    const int first = item1->GetSiblingIndex();
    const int second = item2->GetSiblingIndex();
    item2->SetSiblingIndex(first);
    item1->SetSiblingIndex(second);
}

void MoveInHierarchy::MoveAfterItem(SceneObject* item2) {
    MoveAfterItem(&object(), item2);
}

void MoveInHierarchy::MoveAfterItem(SceneObject* item1, SceneObject* item2) {
    if (!item1 || !item2) return;
    item1->SetSiblingIndex(item2->GetSiblingIndex() + 1);
}

}  // namespace game
