// Bad files and a hostile file system: every case ends at once with an error that says where
// and what, and nothing crashes, hangs or reads without limit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/input/InputMap.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene_io/SceneLoader.h"
#include "support/CaseName.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Owns a fresh directory for as long as the object lives, so what a case creates in it is gone
// afterwards, also when an assertion has failed.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tb-hostile-XXXXXX").string();
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
    }
    ~TempDir() {
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    // Nothing opens the other end of this FIFO, so a reader that opens it in the usual blocking
    // way would wait forever.
    std::string Fifo(const std::string& name) const {
        const std::string file = (path_ / name).string();
        EXPECT_EQ(mkfifo(file.c_str(), 0600), 0);
        return file;
    }

private:
    fs::path path_;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// 8^10 copies of one scalar through ten levels of aliases, written in well under 1 KB.
// Built by appending: GCC 12 flags `"a" + std::to_string(i)` with a false -Wrestrict at -O3.
std::string AliasBomb() {
    // The first pass of the loop writes "a1: &a1 [*a0, ...]" with eight aliases, so a1 stands for
    // 64 scalars, a2 for 512 and a9 for 1073741824. The object then uses a9 as its tag, which
    // makes the loader face the expansion.
    std::string text = "a0: &a0 [x, x, x, x, x, x, x, x]\n";
    for (int i = 1; i < 10; ++i) {
        std::string prev = "*a";
        prev += std::to_string(i - 1);
        text += 'a';
        text += std::to_string(i);
        text += ": &a";
        text += std::to_string(i);
        text += " [";
        for (int k = 0; k < 8; ++k) {
            if (k) text += ", ";
            text += prev;
        }
        text += "]\n";
    }
    return text + "objects: [{name: Bomb, tag: *a9}]\n";
}

struct SceneCase {
    std::string name;
    std::string text;
    // Each must appear in the errors.
    std::vector<std::string> expected;
};

class HostileSceneTest : public ::testing::TestWithParam<SceneCase> {
protected:
    static void SetUpTestSuite() {
        RegisterPlatformTypes();
        Log::SetConsoleEnabled(false);
    }
    // A new application per case, so a scene half built by one hostile text cannot affect the
    // next.
    Application app_;
};

TEST_P(HostileSceneTest, FailsFastWithWhereAndWhat) {
    const auto start = std::chrono::steady_clock::now();
    const LoadResult result = LoadSceneFromString(app_.scene(), GetParam().text, "hostile.yaml");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(result.ok);
    const std::string errors = Joined(result.errors);
    for (const std::string& part : GetParam().expected) {
        EXPECT_NE(errors.find(part), std::string::npos) << errors;
    }
    // The limit is generous for slow machines, yet far below what walking a billion aliases would
    // take. It is checked after the load returns, so it catches slowness and not an endless loop.
    EXPECT_LT(seconds, 5.0);
    // An object from a refused file must not stay in the scene. The name occurs in the AliasBomb
    // text.
    EXPECT_EQ(app_.scene().Find("Bomb"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, HostileSceneTest,
    ::testing::Values(
        SceneCase{"AliasBomb", AliasBomb(), {"hostile.yaml:", "loader's limit of 2000000 values"}},
        // Found by the fuzz run: yaml-cpp read documents without end from this.
        SceneCase{"StrayCommaAtTopLevel",
                  "{objects: []}, b\n",
                  {"hostile.yaml:1:", "a file holds one YAML document"}},
        SceneCase{
            "DeepNesting",
            "objects: [{name: Deep, tag: " + std::string(150, '[') + std::string(150, ']') + "}]\n",
            {"hostile.yaml:1:", "loader's limit of 128 levels"}},
        SceneCase{"HugeMeshSegments",
                  "objects:\n- name: Ball\n  components:\n  - type: MeshRenderer\n"
                  "    mesh: {primitive: sphere, segments: 100000000}\n",
                  {"hostile.yaml:5:11: MeshShape: segments 100000000 is above the limit of 512"}},
        SceneCase{"HugeSolverIterations",
                  "objects:\n- name: World\n  components:\n  - type: PhysicsSettings\n"
                  "    solverIterations: 2147483647\n",
                  {"hostile.yaml:4:5: PhysicsSettings: solverIterations 2147483647 is outside "
                   "0-1000"}},
        SceneCase{"BaseJointType",
                  "objects:\n- name: Hinge\n  components:\n  - {type: Rigidbody}\n"
                  "  - {type: Joint}\n",
                  {"hostile.yaml:5:12: component type \"Joint\" cannot be created"}}),
    testsupport::CaseName{});

// Files that are not regular files, or never end, must not block or be read without limit.
struct PathCase {
    std::string name;
    // Makes the path in `dir`.
    std::function<std::string(const TempDir& dir)> make;
    // A part of the message that all the readers must share, so their wording for the same kind of
    // path has to stay alike.
    std::string expected;
};

// The list is built before any fixture exists, so a case holds a function that makes its path
// later, from the directory of the running test.
std::vector<PathCase> HostilePaths() {
    return {
        {"Directory", [](const TempDir& d) { return d.path().string(); }, "is a directory"},
        {"Fifo", [](const TempDir& d) { return d.Fifo("asset"); }, "is a FIFO"},
        {"EndlessDevice", [](const TempDir&) { return std::string("/dev/zero"); }, "is a device"},
    };
}

class HostilePathTest : public ::testing::TestWithParam<PathCase> {
protected:
    static void SetUpTestSuite() {
        RegisterPlatformTypes();
        Log::SetConsoleEnabled(false);
    }
    TempDir dir_;
};

// The same path goes to the sound, mixer, input map and scene readers, and last to the scene
// loader again as a template. A reader that skipped the check on the file's kind would hang on the
// FIFO or read the device without end.
TEST_P(HostilePathTest, EveryReaderRefusesIt) {
    const std::string path = GetParam().make(dir_);
    const std::string& expected = GetParam().expected;
    std::string error;
    EXPECT_EQ(AudioClip::LoadWav(path, error), nullptr);
    EXPECT_NE(error.find(expected), std::string::npos) << error;

    AudioMixerDescription mixer;
    // Without clearing, the message left by the sound reader would satisfy the next check even if
    // the mixer reader said nothing.
    error.clear();
    EXPECT_FALSE(AudioMixerDescription::ReadFile(path, mixer, error));
    EXPECT_NE(error.find(expected), std::string::npos) << error;

    {
        // The input map's refusal is looked for in the log. The inner scope ends the capture
        // before the scene loader runs, so the two cannot be confused.
        LogCapture capture;
        InputMap::Load(path);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, expected));
    }

    Application app;
    const LoadResult scene = LoadScene(app.scene(), path);
    EXPECT_FALSE(scene.ok);
    EXPECT_NE(Joined(scene.errors).find(expected), std::string::npos) << Joined(scene.errors);

    // As a template inside a scene the error names the line that uses it.
    const LoadResult instance =
        LoadSceneFromString(app.scene(), "objects:\n- template: " + path + "\n", "uses.yaml");
    EXPECT_FALSE(instance.ok);
    EXPECT_NE(Joined(instance.errors).find("uses.yaml:2:13:"), std::string::npos)
        << Joined(instance.errors);
}

INSTANTIATE_TEST_SUITE_P(NotRegularFiles, HostilePathTest, ::testing::ValuesIn(HostilePaths()),
                         testsupport::CaseName{});

TEST(HostileFileSize, AFileAboveTheLimitIsRefusedByName) {
    Log::SetConsoleEnabled(false);
    TempDir dir;
    const fs::path big = dir.path() / "big.yaml";
    {
        // The stream is closed at the end of this scope, which puts its bytes in the file before
        // the size is changed.
        std::ofstream out(big);
        out << "objects: []\n";
    }
    // The limit is 16 << 20 = 16777216 bytes and the file is made one byte longer. Growing it this
    // way fills with zero bytes and needs no 16 MB buffer; the file still begins as a valid scene.
    fs::resize_file(big, (16u << 20) + 1);
    Application app;
    const LoadResult result = LoadScene(app.scene(), big.string());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(Joined(result.errors).find("file size limit of 16777216 bytes"), std::string::npos)
        << Joined(result.errors);
}

}  // namespace
}  // namespace platform
