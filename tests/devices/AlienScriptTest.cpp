/*
 * Checks the alien ray, which advances one stage per request. Each of the seven stages lowers the
 * ray's cutoff, shrinks the cow and brings it 0.4 closer to the craft along z, and the seventh
 * raises the completion event. The request after that just resets, so a full round takes eight
 * calls. The fixture hangs ray and cow under the craft, counts completions and runs one frame
 * before a test begins; the debug tests inherit it to try other starting stages.
 */
#include <gtest/gtest.h>

#include <vector>

#include "devices/AlienScript.h"
#include "support/CaseName.h"
#include "table/TableFixture.h"

namespace game::testing {
namespace {

using platform::Vector3;

// The craft with its ray and a cow resting at (1, 2, 3) below it.
class AlienScriptTest : public TableFixture {
protected:
    void SetUp() override {
        platform::SceneObject& craft = runtime_.scene().CreateObject("Alien", table);
        platform::SceneObject& rayObject = runtime_.scene().CreateObject("Ray", &craft);
        ray = rayObject.AddComponent<platform::MeshRenderer>();
        ray->SetSharedMaterial(platform::Material::Create("Cutout"));
        cow = &runtime_.scene().CreateObject("Cow", &craft);
        cow->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        cow->transform().SetLocalScale({4.0f, 4.0f, 1.0f});
        alien = craft.AddComponent<AlienScript>();
        alien->mucca = cow;
        alien->alienRayRenderer = ray;
        alien->completeEvent.AddListener([this] { ++completions; });
        RunFrame();
    }

    float Cutoff() { return ray->material()->GetFloat("_Cutoff"); }
    // Compares local values, since the cow is a child of the craft. The expected z scale stays 1
    // throughout because the stages shrink just x and y.
    void ExpectCow(const Vector3& position, const Vector3& scale) const {
        const Vector3 p = cow->transform().localPosition();
        const Vector3 s = cow->transform().localScale();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(p[i], position[i], 1e-5f) << "position " << i;
            EXPECT_NEAR(s[i], scale[i], 1e-5f) << "scale " << i;
        }
    }

    AlienScript* alien = nullptr;
    platform::MeshRenderer* ray = nullptr;
    platform::SceneObject* cow = nullptr;
    int completions = 0;
};

TEST_F(AlienScriptTest, SevenStagesGrowTheRayLiftTheCowAndCompleteOnce) {
    const std::vector<float> cutoffs{0.42f, 0.365f, 0.295f, 0.262f, 0.196f, 0.116f, 0.0f};
    const std::vector<float> sizes{3.9f, 3.4f, 2.9f, 2.4f, 1.9f, 1.4f};
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        alien->AddAlienRayLevel();
        EXPECT_EQ(alien->level(), stage);
        // Stages count from 1 and the two tables from 0. Stage 3 reads cutoff 0.295 and size 2.9,
        // with the cow at z 3 - 1.2 = 1.8.
        EXPECT_FLOAT_EQ(Cutoff(), cutoffs[static_cast<std::size_t>(stage - 1)]);
        const float s = sizes[static_cast<std::size_t>(stage - 1)];
        ExpectCow({1.0f, 2.0f, 3.0f - 0.4f * static_cast<float>(stage)}, {s, s, 1.0f});
        EXPECT_EQ(completions, 0);
    }
    alien->AddAlienRayLevel();
    EXPECT_EQ(completions, 1) << "the seventh stage takes the cow";
    EXPECT_FLOAT_EQ(Cutoff(), 0.0f);
    ExpectCow({1.0f, 2.0f, 3.0f - 2.8f}, {0.0f, 0.0f, 1.0f});

    // The eighth request starts over without showing a stage; the ninth shows the first.
    alien->AddAlienRayLevel();
    EXPECT_EQ(alien->level(), 0);
    EXPECT_FLOAT_EQ(Cutoff(), 1.0f);
    ExpectCow({1.0f, 2.0f, 3.0f}, {4.0f, 4.0f, 1.0f});
    alien->AddAlienRayLevel();
    EXPECT_FLOAT_EQ(Cutoff(), 0.42f);
    EXPECT_EQ(completions, 1);
}

TEST_F(AlienScriptTest, TheCowTakenRaisesTheCowsThroughTheEventWiring) {
    platform::PersistentListener addCow;
    addCow.target = table;
    addCow.type = &platform::TypeOf<PinballScript>();
    addCow.operation = platform::Name("AddCow");
    // The completion event carries no value of its own, so the listener supplies a fixed argument
    // and each completion calls AddCow with 1.
    addCow.mode = platform::PersistentListener::Mode::Fixed;
    addCow.fixed = platform::Arg(1);
    alien->completeEvent.AddPersistentListener(addCow);
    for (int i = 0; i < 6; ++i) alien->AddAlienRayLevel();
    EXPECT_EQ(pinball->numCow, 0);
    alien->AddAlienRayLevel();
    EXPECT_EQ(pinball->numCow, 1);
}

TEST_F(AlienScriptTest, NewGameHidesTheRayAndPutsTheCowBack) {
    for (int i = 0; i < 3; ++i) alien->AddAlienRayLevel();
    RunSeconds(4.1f);  // the table's first new game
    ASSERT_EQ(probe->newGames, 1);
    EXPECT_EQ(alien->level(), 0);
    EXPECT_FLOAT_EQ(Cutoff(), 1.0f);
    ExpectCow({1.0f, 2.0f, 3.0f}, {4.0f, 4.0f, 1.0f});
}

// startLevel is debugLevel held within 0 to 7, so -3 starts at 0 and 12 starts at 7.
struct DebugCase {
    const char* name;
    int debugLevel;
    int startLevel;
};

class AlienDebugTest : public AlienScriptTest, public ::testing::WithParamInterface<DebugCase> {};

TEST_P(AlienDebugTest, DebugGamesStartAtTheDebugStage) {
    alien->debug = true;
    alien->_debugLevel = GetParam().debugLevel;
    // The debug stage is applied when a new game starts, so both debug fields have to be set
    // before this call.
    pinball->NewGame();
    EXPECT_EQ(alien->level(), GetParam().startLevel);
    alien->AddAlienRayLevel();  // on from there, never outside the stage table
    // From 6 the next request is the seventh stage and completes. From 5 it reaches 6, from 0 it
    // shows the first stage and from 7 it starts over, so none of those raises the event.
    EXPECT_EQ(completions, GetParam().startLevel == 6 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(DebugStages, AlienDebugTest,
                         ::testing::Values(DebugCase{"Fifth", 5, 5}, DebugCase{"LastButOne", 6, 6},
                                           DebugCase{"Negative", -3, 0},
                                           DebugCase{"PastTheEnd", 12, 7}),
                         testsupport::CaseName{});

TEST_F(AlienScriptTest, MissingCowOrRayLeavesTheStagesCounting) {
    alien->mucca = nullptr;
    alien->alienRayRenderer = nullptr;
    // Counting stages and raising the event must not depend on the cow or the ray: seven requests
    // still complete exactly once.
    for (int i = 0; i < 7; ++i) alien->AddAlienRayLevel();
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace game::testing
