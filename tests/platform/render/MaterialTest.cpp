/*
 * Checks materials from three sides: how renderers share them and split off instances, how shader
 * defaults, properties and globals decide the draw state, and how they are read from scene data.
 * Reading is tested first on small hand-built nodes, where a collecting context records errors by
 * line, and last through the real scene loader. Shader globals and the type registry are shared by
 * the whole process, so the tests register types up front and reset the globals they change.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/scene_io/SceneLoader.h"

namespace platform {
namespace {

// Scene data built by hand, with the file position of each value.
DataNode S(std::string text, int line = 1) {
    // Only the line matters to these tests: TestContext::Error prints it before the message. Error
    // cases pass distinct lines to prove that the right node is blamed.
    return DataNode::Scalar(std::move(text), DataMark{nullptr, line, 1});
}
// The node is made a sequence before anything is added, so an empty list still gives a sequence
// and not an unset node.
DataNode Seq(std::initializer_list<DataNode> items) {
    DataNode node;
    node.MakeSequence();
    for (const DataNode& item : items) node.Append(item);
    return node;
}
// As with Seq, no entries still gives a map; Map({}) stands for a material with no keys. Keys are
// plain strings without a mark, so an error about a key can only take its line from the value.
DataNode Map(std::initializer_list<std::pair<std::string, DataNode>> entries) {
    DataNode node;
    node.MakeMap();
    for (const auto& [key, value] : entries) node.Insert(key, value);
    return node;
}

// Stands in for the scene loader when a single value is read. Errors are collected instead of
// stopping the test, so a test can look at the exact text.
class TestContext : public LoadContext {
public:
    void Error(const DataMark& mark, std::string message) override {
        errors.push_back(std::to_string(mark.line) + ": " + message);
    }
    // Object references are dropped without an error, so nodes read through this context must not
    // rely on one being resolved.
    void ResolveObject(const DataNode&, std::function<std::string(SceneObject*)>) override {}
    // A failed load is reported at the node that named the asset, and the null result tells the
    // caller to fail as well.
    std::shared_ptr<Asset> LoadAsset(std::string_view kind, const DataNode& node) override {
        std::string error;
        auto asset = Assets::Load(kind, node.scalar(), error);
        if (!asset) Error(node.mark(), error);
        return asset;
    }
    const TypeInfo* FindType(std::string_view name) const override {
        return TypeRegistry::Instance().Find(name);
    }
    std::vector<std::string> errors;
};

class MaterialTest : public ::testing::Test {
protected:
    // Runs before each test, so registering the same types repeatedly has to work. Without it the
    // lookups by type in these tests would have nothing to rely on.
    void SetUp() override { RegisterRenderTypes(); }

    // The material is assigned as the shared one, so clones of this template start out pointing at
    // the same Material object.
    SceneObject& MakeBallTemplate(const Color& color) {
        SceneObject& ball = app.scene().CreateTemplate("Ball");
        auto* renderer = ball.AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>();
        material->SetColor(color);
        renderer->SetSharedMaterial(material);
        return ball;
    }

    Application app;
};

// material() is the writing access: its first call gives the renderer a private copy, and later
// calls return that copy. sharedMaterial() keeps returning the common one, so drawnMaterials() is
// where the difference shows.
TEST_F(MaterialTest, FirstWriteMakesAnInstanceAndLeavesTheSharedOneAlone) {
    SceneObject& ball = MakeBallTemplate(Color(1.0f));
    SceneObject& extra = app.scene().Instantiate(ball);
    SceneObject& regular = app.scene().Instantiate(ball);
    auto* extraRenderer = extra.GetComponent<MeshRenderer>();
    auto* regularRenderer = regular.GetComponent<MeshRenderer>();
    const auto& shared = ball.GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_EQ(extraRenderer->sharedMaterial(), shared);  // clones share until written

    Material* instance = extraRenderer->material();
    instance->SetColor({1, 0, 0, 1});
    EXPECT_EQ(extraRenderer->material(), instance);  // made once
    EXPECT_EQ(extraRenderer->drawnMaterials().front().get(), instance);
    EXPECT_EQ(extraRenderer->sharedMaterial(), shared);
    EXPECT_EQ(shared->color(), Color(1.0f));
    EXPECT_EQ(regularRenderer->drawnMaterials().front(), shared);
    // This call makes an instance for the second clone too. It is still white, so the red went
    // neither into the shared material nor into its other users.
    EXPECT_EQ(regularRenderer->material()->color(), Color(1.0f));

    // Assigning a shared material discards the instance, even if it is the one already set, and
    // drawing returns to the shared colour.
    extraRenderer->SetSharedMaterial(shared);
    EXPECT_FALSE(extraRenderer->hasInstances());
    EXPECT_EQ(extraRenderer->drawnMaterials().front(), shared);
}

// One Standard material is taken from opaque to fading, so the second pass also proves that state
// left by the first is replaced. Blend factors and depth writing come from properties here, not
// from the shader's own settings.
TEST_F(MaterialTest, BlendModePropertiesDriveTheDrawState) {
    // The two modes the obstruction fading writes.
    struct Mode {
        const char* name;
        float mode;
        int src, dst, zwrite;
        bool blend;
        int queue;
    };
    // The src and dst numbers are the values of the BlendFactor enumerators they are cast to
    // below. A queue of -1 means no override: Opaque then reports the 2000 of Standard, while Fade
    // reports its explicit 3000.
    const Mode modes[] = {{"Opaque", 0, 1, 0, 1, false, -1}, {"Fade", 2, 5, 10, 0, true, 3000}};
    Material material(Shader::Find("Standard"));
    for (const Mode& m : modes) {
        material.SetFloat("_Mode", m.mode);
        material.SetInt("_SrcBlend", m.src);
        material.SetInt("_DstBlend", m.dst);
        material.SetInt("_ZWrite", m.zwrite);
        material.DisableKeyword("_ALPHATEST_ON");
        if (m.blend)
            material.EnableKeyword("_ALPHABLEND_ON");
        else
            material.DisableKeyword("_ALPHABLEND_ON");
        material.SetRenderQueue(m.queue);
        EXPECT_EQ(material.srcBlend(), static_cast<BlendFactor>(m.src)) << m.name;
        EXPECT_EQ(material.dstBlend(), static_cast<BlendFactor>(m.dst)) << m.name;
        EXPECT_EQ(material.zWrite(), m.zwrite == 1) << m.name;
        EXPECT_EQ(material.renderQueue(), m.blend ? 3000 : 2000) << m.name;
        EXPECT_FALSE(material.alphaTested()) << m.name;
    }
}

TEST_F(MaterialTest, ShadersGiveTheirQueueAndState) {
    struct Case {
        const char* shader;
        int queue;
        bool zwrite, alphaTest;
        BlendFactor dst;
    };
    // Cutout still replaces what is behind it and writes depth, and only adds the alpha test, in a
    // queue between the opaque and the blended shaders. The blended ones leave depth unwritten and
    // differ in how much of the background they keep: OneMinusSrcAlpha fades it, One adds to it.
    const Case cases[] = {
        {"Standard", 2000, true, false, BlendFactor::Zero},
        {"Unlit", 2000, true, false, BlendFactor::Zero},
        {"Cutout", 2450, true, true, BlendFactor::Zero},
        {"Transparent", 3000, false, false, BlendFactor::OneMinusSrcAlpha},
        {"Additive", 3000, false, false, BlendFactor::One},
        {"LaserAdditive", 3000, false, false, BlendFactor::One},
    };
    for (const Case& c : cases) {
        const auto material = Material::Create(c.shader);
        EXPECT_EQ(material->shader().name(), c.shader);
        EXPECT_EQ(material->renderQueue(), c.queue) << c.shader;
        EXPECT_EQ(material->zWrite(), c.zwrite) << c.shader;
        EXPECT_EQ(material->alphaTested(), c.alphaTest) << c.shader;
        EXPECT_EQ(material->dstBlend(), c.dst) << c.shader;
    }
    LogCapture log;
    // An unknown name never gives a null material: creation falls back to Standard and logs the
    // mistake. The capture starts after the table, so it covers this call alone.
    EXPECT_EQ(Material::Create("Glass")->shader().name(), "Standard");
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Material: unknown shader \"Glass\"; using \"Standard\""));
}

TEST_F(MaterialTest, PropertiesFallBackToGlobalsAndDefaults) {
    // Globals outlive a test, so they are cleared first in case an earlier test set them, and
    // again below, which also shows that the default of 1 comes back.
    Shader::ResetGlobals();
    Material material;
    EXPECT_EQ(material.color(), Color(1.0f));
    EXPECT_EQ(material.GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(Shader::GetGlobalColor("_ShadowColor"), Color(0, 0, 0, 1));
    Shader::SetGlobalColor("_ShadowColor", {0.2f, 0.1f, 0.3f, 1});
    Shader::SetGlobalFloat("_LightmapOpacity", 0.4f);
    EXPECT_EQ(Shader::GetGlobalColor("_ShadowColor"), Color(0.2f, 0.1f, 0.3f, 1));
    EXPECT_EQ(Shader::GetGlobalFloat("_LightmapOpacity"), 0.4f);
    Shader::ResetGlobals();
    EXPECT_EQ(Shader::GetGlobalFloat("_LightmapOpacity"), 1.0f);

    // The revision tells users of the material that something changed. Only a difference is
    // promised here, not a step of one.
    const std::uint32_t before = material.revision();
    material.SetTextureScale("_Mask", {2.5f, 0});
    material.SetTextureOffset("_Mask", {-0.01f, 0.005f});
    EXPECT_NE(material.revision(), before);
    EXPECT_EQ(material.GetTextureScale("_Mask"), Vector2(2.5f, 0));
    // Scale and offset can be set with no texture present: the property then exists, although its
    // texture is null.
    EXPECT_EQ(material.GetTexture("_Mask"), nullptr);
    EXPECT_TRUE(material.HasProperty("_Mask"));
}

TEST_F(MaterialTest, ReadsAnInlineMaterialFromSceneData) {
    TestContext context;
    std::shared_ptr<Material> material;
    // Uses each kind of key once. The colours with three numbers get an alpha of 1, while _Tint
    // gives its own fourth. The _Mask entry takes the map form, which is needed to add an offset
    // to a texture.
    const DataNode node = Map({
        {"shader", S("Cutout")},
        {"name", S("Lamp")},
        {"color", Seq({S("1"), S("0.5"), S("0")})},
        {"emission", Seq({S("0"), S("1"), S("0")})},
        {"mainTexture", S("builtin:stripes")},
        {"mainTextureScale", Seq({S("2"), S("3")})},
        {"floats", Map({{"_Cutoff", S("0.25")}})},
        {"colors", Map({{"_Tint", Seq({S("0.1"), S("0.2"), S("0.3"), S("0.4")})}})},
        {"textures", Map({{"_Mask", Map({{"texture", S("builtin:white")},
                                         {"offset", Seq({S("1"), S("2")})}})}})},
        {"keywords", Seq({S("_ALPHAPREMULTIPLY_ON")})},
        {"renderQueue", S("2600")},
    });
    // Calls the reader for the field type directly, without a component around it. On failure the
    // first collected error is printed.
    ASSERT_TRUE(FieldTraits<std::shared_ptr<Material>>::Read(material, node, context))
        << (context.errors.empty() ? "" : context.errors.front());
    EXPECT_EQ(material->shader().name(), "Cutout");
    EXPECT_EQ(material->name(), "Lamp");
    EXPECT_EQ(material->color(), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(material->GetColor("_EmissionColor"), Color(0, 1, 0, 1));
    // No keyword for this is listed in the data: giving an emission colour switches it on.
    EXPECT_TRUE(material->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(material->mainTexture(), Texture::Builtin("stripes"));
    EXPECT_EQ(material->mainTextureScale(), Vector2(2, 3));
    EXPECT_EQ(material->GetFloat("_Cutoff"), 0.25f);
    EXPECT_EQ(material->GetColor("_Tint"), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(material->GetTexture("_Mask"), Texture::White());
    EXPECT_EQ(material->GetTextureOffset("_Mask"), Vector2(1, 2));
    EXPECT_TRUE(material->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    // The explicit queue wins over the 2450 that Cutout would give.
    EXPECT_EQ(material->renderQueue(), 2600);
}

TEST_F(MaterialTest, SceneDataErrorsNameTheKeyAndLine) {
    struct Case {
        DataNode node;
        const char* error;
    };
    const Case cases[] = {
        {Map({{"shader", S("Glass", 3)}}), "3: unknown shader \"Glass\" (Standard, Unlit"},
        {Map({{"colour", S("red", 4)}}), "4: unknown material key \"colour\""},
        {Map({{"mainTexture", S("builtin:plaid", 5)}}), "5: unknown built-in texture"},
        {Map({{"floats", Map({{"_Cutoff", S("high", 6)}})}}), "6: expected float"},
        {S("nothing.material", 7), "7: no loader for assets of kind Material"},
    };
    for (const Case& c : cases) {
        // A fresh context per case, so front() cannot be an error left by the one before.
        TestContext context;
        std::shared_ptr<Material> material;
        EXPECT_FALSE(FieldTraits<std::shared_ptr<Material>>::Read(material, c.node, context));
        ASSERT_FALSE(context.errors.empty()) << c.error;
        // rfind with position 0 can only match at the start, so this is a prefix test. The rest of
        // the message, such as the remaining shader names, may change freely.
        EXPECT_EQ(context.errors.front().rfind(c.error, 0), 0u) << context.errors.front();
    }
}

TEST_F(MaterialTest, MeshRendererReadsItsShapeAndMaterialsFromSceneData) {
    SceneObject& object = app.scene().CreateObject("Flipper");
    auto* renderer = object.AddComponent<MeshRenderer>();
    // Goes through the registered field descriptions, as the data path does, rather than the
    // setters. Self turns the renderer into the form that those fields read into.
    const TypeInfo& type = TypeOf<MeshRenderer>();
    TestContext context;
    const DataNode mesh = Map(
        {{"primitive", S("extrusion")},
         {"outline", Seq({Seq({S("0"), S("0")}), Seq({S("1"), S("0")}), Seq({S("0"), S("2")})})},
         {"depth", S("0.5")},
         {"bevel", S("0.05")}});
    const DataNode materials = Seq({Map({{"shader", S("Unlit")}}), Map({})});
    ASSERT_TRUE(type.FindField("mesh")->Read(type.Self(*renderer), mesh, context));
    ASSERT_TRUE(type.FindField("materials")->Read(type.Self(*renderer), materials, context));
    ASSERT_NE(renderer->mesh(), nullptr);
    // The outline spans x and z and the depth runs along y. The bevel of 0.05 is cut within that
    // depth and does not add to it.
    EXPECT_NEAR(renderer->localBounds().size().y, 0.5f, 1e-5f);
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials()[0]->shader().name(), "Unlit");
    // The empty map is a valid material and gets the default shader; it is not skipped, which
    // would shift later materials to the wrong slot.
    EXPECT_EQ(renderer->sharedMaterials()[1]->shader().name(), "Standard");

    LogCapture log;
    // Two points enclose no area. The renderer must drop the mesh it had, not keep drawing the old
    // shape, and name its object in the error.
    MeshShape broken;
    broken.primitive = MeshPrimitive::Extrusion;
    broken.outline = {{0, 0}, {1, 0}};
    renderer->SetShape(broken);
    EXPECT_EQ(renderer->mesh(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "MeshRenderer on \"Flipper\": an extrusion outline needs at least 3 "
                             "distinct points"));
}

// The same readers, now reached through a whole scene text, with component types and enumerators
// given by name.
TEST_F(MaterialTest, SceneFilesDescribeRenderComponents) {
    const LoadResult result = LoadSceneFromString(app.scene(), R"(
objects:
  - name: Main Camera
    tag: MainCamera
    components:
      - {type: Camera, fieldOfView: 45, renderingPath: DeferredShading, clearFlags: Depth}
  - name: Lamp
    components:
      - type: MeshRenderer
        mesh: {primitive: cylinder, radius: 0.2, height: 0.05}
        castShadows: false
        materials:
          - {shader: Standard, color: [0.2, 0.2, 0.2], emission: [1, 0.8, 0]}
      - {type: Light, lightType: Point, range: 2}
  - name: Beam
    components:
      - type: LineRenderer
        positions: [[0, 0, 0], [0, 0, 5]]
        startWidth: 0.2
        materials: [{shader: LaserAdditive, textures: {_Mask: builtin:stripes}}]
)",
                                                  "render.yaml");
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
    // Found through its tag, so this also shows that the tag was read from the data.
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView, 45.0f);
    EXPECT_EQ(Camera::RenderingPathName(camera->actualRenderingPath()), "Forward");
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::Depth);
    auto* lamp = app.scene().Find("Lamp")->GetComponent<MeshRenderer>();
    ASSERT_NE(lamp->mesh(), nullptr);
    // A radius of 0.2 makes the cylinder 0.4 wide.
    EXPECT_NEAR(lamp->localBounds().size().x, 0.4f, 1e-5f);
    EXPECT_FALSE(lamp->castShadows);
    EXPECT_TRUE(lamp->sharedMaterial()->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(app.scene().Find("Lamp")->GetComponent<Light>()->range, 2.0f);
    auto* beam = app.scene().Find("Beam")->GetComponent<LineRenderer>();
    EXPECT_EQ(beam->positionCount(), 2);
    // Here the texture is a plain string, the short form of the map used for _Mask in the inline
    // test.
    EXPECT_EQ(beam->sharedMaterial()->GetTexture("_Mask"), Texture::Builtin("stripes"));
}

}  // namespace
}  // namespace platform
