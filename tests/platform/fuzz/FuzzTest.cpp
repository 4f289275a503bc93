// Seeded mutation runs over every reader of outside data: the scene loader, the input map,
// the mixer file and the values of the settings store. A run passes when nothing crashes,
// hangs or trips the sanitizers; the inputs run are printed.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <variant>

#include "platform/Engine.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioMixer.h"
#include "platform/fuzz/Mutator.h"
#include "platform/input/InputMap.h"
#include "platform/scene_io/SceneLoader.h"
#include "platform/settings/Settings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string rather than an error, so a caller sees a
// missing asset as empty text.
std::string Asset(const std::string& relative) {
    std::ifstream in(fs::path(TB_ASSET_DIR) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first `lines` lines: the table's head, with its controller, materials and walls.
std::string Head(const std::string& text, int lines) {
    // Each pass moves to the next newline and the cut falls just before the last one found:
    // Head("a\nb\nc", 2) stops at index 3 and returns "a\nb". When the text has fewer lines, `at`
    // becomes npos and substr returns the whole text.
    std::size_t at = 0;
    for (int i = 0; i < lines && at != std::string::npos; ++i) at = text.find('\n', at + 1);
    return text.substr(0, at);
}

// Googletest builds a new fixture for each test, so `start_` is set again each time and Report
// prints the duration of its own test, not of the suite.
class FuzzTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The component types have to be registered before the first scene is loaded, since scenes
        // name them by string. Console logging goes off because thousands of broken inputs would
        // bury the report lines.
        RegisterPlatformTypes();
        Log::SetConsoleEnabled(false);
    }
    void Report(const char* target, int inputs, int accepted) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // The seed is printed because it is what repeats a run: the same seed and iteration count
        // give the same inputs.
        std::printf("[fuzz] %s: %d inputs (seed %llu), %d accepted, %.2f s\n", target, inputs,
                    static_cast<unsigned long long>(fuzz::Seed()), accepted, seconds);
    }
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// "file.yaml:line:column: ..." — the fuzzed file itself or a template it names.
bool HasPlace(const std::string& error) {
    // Traced on "fuzz.yaml:3:7: bad": the marker is found at 4, `at` starts at 10, and the two
    // passes consume "3:" and "7:". With "fuzz.yaml:3: bad" the second pass meets a space where a
    // digit should be and the answer is false.
    const std::size_t file = error.find(".yaml:");
    if (file == std::string::npos) return false;
    std::size_t at = file + 6;
    for (int number = 0; number < 2; ++number) {
        const std::size_t digits = at;
        while (at < error.size() && std::isdigit(static_cast<unsigned char>(error[at]))) ++at;
        // Three ways to fail: no digit at all, the text ending right after the number, or
        // something other than a colon following it.
        if (at == digits || at >= error.size() || error[at] != ':') return false;
        ++at;
    }
    return true;
}

TEST_F(FuzzTest, SceneLoader) {
    // Two entries come from shipped assets; the other two are small scenes that reach what
    // mutation alone would rarely build: joints, a convex mesh, an extruded outline, nested
    // children, and an alias used where a tag is expected.
    const std::vector<std::string> corpus = {
        Asset("scenes/templates/ball.yaml"), Head(Asset("scenes/table.yaml"), 160),
        "objects:\n- name: A\n  components:\n  - {type: BoxCollider, size: [1, 2, 3]}\n"
        "  - {type: Rigidbody, mass: 2}\n  - {type: HingeJoint, connectedBody: B}\n"
        "  children: [{name: C, layer: 3, active: false}]\n- name: B\n  components:\n"
        "  - {type: Rigidbody}\n  - {type: MeshCollider, convex: true, vertices: "
        "[[0,0,0],[1,0,0]]}\n"
        "  - {type: MeshRenderer, mesh: {primitive: extrusion, outline: [[0,0],[1,0],[0,1]]}}\n",
        "a: &a [x, y]\nobjects: [{name: N, tag: *a}]\n"};
    fuzz::Mutator mutator(fuzz::Seed());
    const int iterations = fuzz::Iterations(1500);
    int accepted = 0;
    // One application takes all the inputs, so a scene is loaded into whatever state the earlier
    // ones left behind, and damage done by one input can surface in a later one.
    Application app;
    for (int i = 0; i < iterations; ++i) {
        // The corpus is used in turn, i modulo 4, so the default 1500 iterations give each entry
        // 375 mutations.
        const std::string input =
            mutator.Mutate(corpus[static_cast<std::size_t>(i) % corpus.size()]);
        const LoadResult result = LoadSceneFromString(app.scene(), input, "fuzz.yaml");
        if (result.ok) {
            ++accepted;
            for (SceneObject* root : result.roots) app.scene().Destroy(*root);
            // A few frames with whatever was accepted: physics, joints and meshes run too.
            app.RunFrame(1.0f / 60.0f);
        }
        // This runs for accepted results too, and the assertion ends the test at the first error
        // that does not name a line and column.
        for (const std::string& error : result.errors) {
            ASSERT_TRUE(HasPlace(error)) << "an error without its place: " << error;
        }
        // Flushing happens after refused inputs as well, so objects waiting for destruction do not
        // carry over into the next load.
        app.scene().FlushDestroyed();
    }
    Report("scene loader", iterations, accepted);
}

TEST_F(FuzzTest, InputMap) {
    const std::string seed = Asset("input/default.yaml");
    // Each target adds its own offset to the seed, so the targets draw different random streams
    // while one seed still repeats them all.
    fuzz::Mutator mutator(fuzz::Seed() + 1);
    const int iterations = fuzz::Iterations(3000);
    int accepted = 0;
    for (int i = 0; i < iterations; ++i) {
        // A new capture per input makes the count start at zero. Acceptance is read from the log:
        // an input with no Error entry counts as accepted, even if it produced warnings.
        LogCapture capture;
        InputMap::Parse(mutator.Mutate(seed), "fuzz-input.yaml");
        accepted += capture.Count(LogLevel::Error) == 0 ? 1 : 0;
    }
    Report("input map", iterations, accepted);
}

TEST_F(FuzzTest, MixerFile) {
    const std::string seed = Asset("audio/mixer.yaml");
    fuzz::Mutator mutator(fuzz::Seed() + 2);
    const int iterations = fuzz::Iterations(3000);
    int accepted = 0;
    for (int i = 0; i < iterations; ++i) {
        // The description and the error are created anew for each input, so a leftover from an
        // earlier parse cannot hide an empty error message.
        AudioMixerDescription description;
        std::string error;
        if (AudioMixerDescription::Parse(mutator.Mutate(seed), "fuzz-mixer.yaml", description,
                                         error)) {
            ++accepted;
            // An accepted file is taken one step further, by building each snapshot it declares. A
            // snapshot may be refused; the point is that building it from odd numbers does not
            // crash.
            for (const auto& [name, levels] : description.snapshots) {
                std::string snapshotError;
                AudioMixerSnapshot::FromDescription(description, name, "fuzz-mixer.yaml",
                                                    snapshotError);
            }
        } else {
            ASSERT_FALSE(error.empty());
        }
    }
    Report("mixer file", iterations, accepted);
}

// Random keys and values of every kind, with reopenings; then rows written behind the store's
// back with every kind and type. What was saved reads back exactly; nothing crashes.
TEST_F(FuzzTest, SettingsValues) {
    // mkdtemp needs the six X at the end and overwrites them in place, so from here on `pattern`
    // holds the real directory name, used for the store path and for the clean-up.
    std::string pattern = (fs::temp_directory_path() / "tb-fuzz-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string path = (fs::path(pattern) / "settings.db").string();
    fuzz::Mutator mutator(fuzz::Seed() + 3);
    using Value = std::variant<int, float, std::string>;
    // The model is the expected content of the store. It is changed beside each call that changes
    // the store, and its variant remembers the type last written, which decides the getter used in
    // the final comparison.
    std::map<std::string, Value> model;
    // Eight base keys, one time in three with a suffix from 0 to 19, make at most 168 different
    // keys. The pool is kept small so that 2000 operations overwrite, raise and delete the same
    // keys again and again. The key with an embedded NUL needs its length of 7 given, or the
    // string would stop at "nul".
    auto key = [&] {
        static const std::vector<std::string> keys = {"",
                                                      "sumHS",
                                                      "RANKING",
                                                      "a'b",
                                                      "x;DROP TABLE settings",
                                                      std::string("nul\0key", 7),
                                                      "\xff\xfe",
                                                      "k"};
        std::string k =
            keys[static_cast<std::size_t>(mutator.Below(static_cast<int>(keys.size())))];
        if (mutator.Below(3) == 0) k += std::to_string(mutator.Below(20));
        return k;
    };
    // Half of the draws come from the table, whose length must stay in step with Below(7). The
    // other half reinterpret 32 random bits, which also yields NaNs and denormals.
    auto randomFloat = [&] {
        static const float special[] = {0.0f,
                                        -0.0f,
                                        std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(),
                                        std::numeric_limits<float>::max(),
                                        std::numeric_limits<float>::denorm_min(),
                                        1.5f};
        return mutator.Below(2) ? special[mutator.Below(7)]
                                : std::bit_cast<float>(static_cast<std::uint32_t>(mutator.Next()));
    };
    const int iterations = fuzz::Iterations(2000);
    ASSERT_TRUE(Settings::Open(path));
    for (int i = 0; i < iterations; ++i) {
        const std::string k = key();
        switch (mutator.Below(8)) {
            case 0:
            case 1: {
                // The cast keeps the low 32 bits of the draw, so negative values turn up as often
                // as positive ones.
                const int v = static_cast<int>(mutator.Next());
                Settings::SetInt(k, v);
                model[k] = v;
                break;
            }
            case 2: {
                float v = randomFloat();
                Settings::SetFloat(k, v);
                model[k] = v;
                break;
            }
            case 3: {
                // Lengths run from 0 to 299 and the bytes are arbitrary, so empty strings,
                // embedded NULs and invalid UTF-8 must all come back unchanged.
                std::string v(static_cast<std::size_t>(mutator.Below(300)), '\0');
                for (char& c : v) c = static_cast<char>(mutator.Next());
                Settings::SetString(k, v);
                model[k] = v;
                break;
            }
            case 4:
                Settings::DeleteKey(k);
                model.erase(k);
                break;
            case 5:
                Settings::Save();
                break;
            case 6: {
                const int v = static_cast<int>(mutator.Next() % 100000);
                Settings::RaiseInt(k, v);
                auto found = model.find(k);
                const int* old = found == model.end() ? nullptr : std::get_if<int>(&found->second);
                // The model follows the rule for raising: a missing key, a value of another type
                // or a lower int is replaced. With 500 stored, raising to 300 leaves 500; with a
                // string stored, 300 takes its place.
                if (!old || *old < v) model[k] = v;
                break;
            }
            default:
                // No Save comes before this Close, so values set since the last save must reach
                // the file through Close alone.
                Settings::Close();
                ASSERT_TRUE(Settings::Open(path));
                break;
        }
    }
    // Reopening makes the comparison read what the file holds rather than what was still in
    // memory.
    Settings::Close();
    ASSERT_TRUE(Settings::Open(path));
    for (const auto& [k, v] : model) {
        if (const int* i = std::get_if<int>(&v)) {
            // The fallback ~*i differs from *i for every int (0 gives -1), so a lost key cannot
            // pass as a match.
            ASSERT_EQ(Settings::GetInt(k, ~*i), *i) << k;
        } else if (const float* f = std::get_if<float>(&v)) {
            const float got = Settings::GetFloat(k, 12345.0f);
            // NaN compares unequal even to itself, so it gets its own check; the equality below
            // would fail on a correctly stored NaN.
            if (std::isnan(*f)) {
                ASSERT_TRUE(std::isnan(got)) << k;
            } else {
                ASSERT_EQ(got, *f) << k;
            }
        } else {
            ASSERT_EQ(Settings::GetString(k, "?"), std::get<std::string>(v)) << k;
        }
    }
    Settings::Close();

    // Rows of any kind and type written by something else.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // One transaction around the 300 inserts avoids a commit for each row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < 300; ++i) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)",
                           -1, &stmt, nullptr);
        // 300 rows share 50 keys, so each key is written six times with changing kinds and types.
        const std::string k = "raw" + std::to_string(i % 50);
        sqlite3_bind_text(stmt, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        // Kinds run from -1 to 3. The cast comes before the subtraction, so a remainder of 0
        // becomes -1 instead of wrapping to a huge unsigned value.
        sqlite3_bind_int64(stmt, 2, static_cast<sqlite3_int64>(mutator.Next() % 5) - 1);
        switch (mutator.Below(4)) {
            case 0:
                sqlite3_bind_int64(stmt, 3, static_cast<sqlite3_int64>(mutator.Next()));
                break;
            case 1:
                // Random bits can form a NaN, which SQLite stores as NULL.
                sqlite3_bind_double(stmt, 3, std::bit_cast<double>(mutator.Next()));
                break;
            case 2:
                sqlite3_bind_blob(stmt, 3, &i, sizeof i, SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(stmt, 3);
                break;
        }
        // The result is not checked: a row that the table's own rules refuse is simply not
        // written, and the loop goes on.
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_TRUE(Settings::Open(path));
    // The returned values are not compared, as there is no right answer for such rows. Reading
    // each key as all three types and then raising it must merely get through, and the Save below
    // must still succeed.
    for (int i = 0; i < 50; ++i) {
        const std::string k = "raw" + std::to_string(i);
        Settings::GetInt(k, 0);
        Settings::GetFloat(k, 0.0f);
        Settings::GetString(k, "");
        Settings::RaiseInt(k, i);
    }
    EXPECT_TRUE(Settings::Save());
    Settings::Close();
    std::error_code ec;
    fs::remove_all(pattern, ec);
    // For this target the accepted figure is the number of keys left in the model, not a count of
    // accepted inputs.
    Report("settings values", iterations + 300, static_cast<int>(model.size()));
}

}  // namespace
}  // namespace platform
