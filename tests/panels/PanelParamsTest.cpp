/*
 * Covers keyed parameter lists and the reordering of siblings under a parent. The parameter tests
 * fill a set, look up or replace records by key, and find whole sets by id on one object. The
 * hierarchy tests start from four canvas children in the order abcd and compare the joined names
 * after each move, so each step builds on the order the last one left.
 */
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "panels/MoveInHierarchy.h"
#include "panels/PanelAnchorParams.h"
#include "panels/PanelStackParams.h"
#include "platform/core/Log.h"

namespace game::testing {
namespace {

using Params = PanelParams<PanelParam>;

class PanelParamsTest : public PanelFixture {};

TEST_F(PanelParamsTest, LookupsReachTheFirstMatchOnlyAndCompareExactly) {
    platform::SceneObject& panel = MakePanel("Panel");
    auto* set = panel.AddComponent<PanelAnchorParams>();
    set->paramList = {{"title", "first"}, {"title", "second"}, {"message", ""}};
    EXPECT_EQ(set->FindParamIndexWithKey("title"), 0);
    EXPECT_EQ(set->FindParamIndexWithKey("Title"), -1);
    EXPECT_EQ(Params::FindParamWithKey(*set, "title").value, "first");
    // A record prints as key, colon, value. A key with an empty value gives "message:", while a
    // missing key yields an empty record that prints as a bare colon.
    EXPECT_EQ(Params::FindParamWithKey(*set, "message").ToString(), "message:");
    EXPECT_EQ(Params::FindParamWithKey(*set, "none").ToString(), ":");

    // The second argument picks the record and the first replaces it, key included. Index 0 stops
    // being a "title", so the next lookup falls through to index 1.
    set->SetParam({"heading", "new"}, "title");
    EXPECT_EQ(set->paramList[0].key, "heading") << "the whole record is replaced";
    EXPECT_EQ(Params::FindParamWithKey(*set, "title").value, "second");
}

TEST_F(PanelParamsTest, SetParamWithAnUnknownKeyWarnsAndChangesNothing) {
    platform::SceneObject& panel = MakePanel("Panel");
    auto* set = panel.AddComponent<PanelStackParams>();
    platform::LogCapture log;
    set->SetParam({"a", "b"}, "missing");
    EXPECT_TRUE(set->paramList.empty());
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message, "PanelParams - Unable to find index for key:missing");
}

TEST_F(PanelParamsTest, FindByParamIdReturnsTheFirstSetOfEitherKindOnTheObjectItself) {
    platform::SceneObject& panel = MakePanel("Panel");
    auto* anchorSet = panel.AddComponent<PanelAnchorParams>();
    anchorSet->_id = "shared";
    auto* stackSet = panel.AddComponent<PanelStackParams>();
    stackSet->_id = "shared";
    platform::SceneObject& child = MakePanel("Child", &panel);
    child.AddComponent<PanelStackParams>()->_id = "deep";

    Params* found = Params::FindByParamId(&panel, "shared");
    EXPECT_EQ(found, anchorSet);
    EXPECT_EQ(dynamic_cast<PanelStackParams*>(found), nullptr)
        << "a first match of the other kind converts to none";
    // The set with this id sits on the child, and the search does not descend to children.
    EXPECT_EQ(Params::FindByParamId(&panel, "deep"), nullptr);
    EXPECT_EQ(Params::FindByParamId(&panel, "Shared"), nullptr);
}

class MoveInHierarchyTest : public PanelFixture {
protected:
    MoveInHierarchyTest() {
        // Creation order is sibling order, and the pointers keep their places while the siblings
        // move, so items[0] is "a" wherever it stands.
        for (const char* name : {"a", "b", "c", "d"}) items.push_back(&MakePanel(name));
    }
    std::string Order() const {
        std::string order;
        for (std::size_t i = 0; i < canvas->childCount(); ++i) order += canvas->child(i).name();
        return order;
    }
    std::vector<platform::SceneObject*> items;
};

TEST_F(MoveInHierarchyTest, SwitchExchangesTwoAndLeavesTheRest) {
    MoveInHierarchy::Switch(items[0], items[2]);
    EXPECT_EQ(Order(), "cbad");
    auto* mover = items[3]->AddComponent<MoveInHierarchy>();
    mover->Switch(items[1]);
    EXPECT_EQ(Order(), "cdab");
}

TEST_F(MoveInHierarchyTest, MovesPastTheEndLandLastAndAfterAnItemDirectlyAfterStays) {
    MoveInHierarchy::Move(items[0], 100);
    EXPECT_EQ(Order(), "bcda");
    MoveInHierarchy::Move(items[0], -1000000000);
    EXPECT_EQ(Order(), "abcd");
    // "d" is already at index 3, so adding this offset to it would overflow an int. The move has
    // to limit the result without that sum wrapping to a negative index.
    MoveInHierarchy::Move(items[3], 2147483647);
    EXPECT_EQ(Order(), "abcd");
    MoveInHierarchy::MoveAfterItem(items[1], items[0]);
    EXPECT_EQ(Order(), "abcd");
    // "c" is at index 2, so the target is 3. Once "a" is taken out, index 3 is the last place, and
    // "a" lands behind "d" too.
    MoveInHierarchy::MoveAfterItem(items[0], items[2]);
    EXPECT_EQ(Order(), "bcda") << "the index is taken before the move, as the hierarchy sets it";
}

}  // namespace
}  // namespace game::testing
