/*
 * Stores a played game as a text file and reads it back. Each line starts with a tag: seed, scene
 * and frames describe the run, while d, e, n and r lines hold frame lengths, input events, new
 * games and random states, each with its frame number. Save and Load have to agree on tags and
 * field order, so a change to one needs the same change in the other. Floats travel as bit
 * patterns, so a loaded value is exactly the saved one.
 */
#include "app/Recording.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/FileRead.h"

namespace app {
namespace {

// Load compares the whole first line with this text, so a file that differs in one character is
// refused.
constexpr const char* kMagic = "tractorbeam-recording 1";
// Hours of play with a press every frame stay well below this.
constexpr std::size_t kMaxBytes = 512u << 20;
// Upper bound for the event type in Load; it covers all types only while Resize is the last
// enumerator.
constexpr int kLastEventType = static_cast<int>(platform::InputEventType::Resize);

// Writes the bits as eight hex digits, since decimal text could round: 1.0f becomes 3f800000.
std::string FloatBits(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08" PRIx32, std::bit_cast<std::uint32_t>(value));
    return text;
}

// Accepts just the form FloatBits writes: exactly eight digits, lower case. Each digit shifts the
// earlier ones up by four bits, and value is left untouched on failure.
bool ReadFloatBits(std::istream& in, float& value) {
    std::string text;
    if (!(in >> text) || text.size() != 8) return false;
    std::uint32_t bits = 0;
    for (char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return false;
        }
        bits = bits << 4 | static_cast<std::uint32_t>(digit);
    }
    value = std::bit_cast<float>(bits);
    return true;
}

std::string Hex(const std::string& bytes) {
    // An empty field would vanish between the spaces when read back with >>, so a dash stands for
    // it. It cannot be mistaken for data, which is hex digits only.
    if (bytes.empty()) return "-";
    std::string out;
    char pair[3];
    // Unsigned, so a byte above 0x7f is not sign-extended into more than two digits.
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        out += pair;
    }
    return out;
}

bool Unhex(const std::string& text, std::string& bytes) {
    bytes.clear();
    if (text == "-") return true;
    // Two digits make one byte, so an odd length means damaged text.
    if (text.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        if (std::sscanf(text.c_str() + i, "%2x", &value) != 1) return false;
        bytes.push_back(static_cast<char>(value));
    }
    return true;
}

}  // namespace

bool Recording::Save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    out << kMagic << '\n'
        << "seed " << seed << '\n'
        << "scene " << scene << '\n'
        << "frames " << frames << '\n';
    for (const Delta& d : deltas) out << "d " << d.frame << ' ' << FloatBits(d.seconds) << '\n';
    for (const Event& e : events) {
        const platform::InputEvent& v = e.event;
        // Load reads these fields in this same order, with the text last.
        out << "e " << e.frame << ' ' << static_cast<int>(v.type) << ' ' << v.code << ' '
            << v.repeat << ' ' << v.hasPosition << ' ' << v.hasDelta << ' ' << v.finger << ' '
            << FloatBits(v.position.x) << ' ' << FloatBits(v.position.y) << ' '
            << FloatBits(v.delta.x) << ' ' << FloatBits(v.delta.y) << ' ' << Hex(v.text) << '\n';
    }
    for (long frame : newGames) out << "n " << frame << '\n';
    char word[24];
    for (const RandomJump& r : randomJumps) {
        out << "r " << r.frame;
        for (std::uint64_t part : r.state) {
            // Sixteen digits, the space and the terminator take 18 of the 24 characters.
            std::snprintf(word, sizeof word, " %016" PRIx64, part);
            out << word;
        }
        out << '\n';
    }
    // Data may still be buffered, so only a flush shows whether the disk took it all.
    out.flush();
    if (!out) {
        error = path + ": writing failed (disk full?)";
        return false;
    }
    return true;
}

bool Recording::Load(const std::string& path, Recording& out, std::string& error) {
    // Clears what an earlier load left behind. After a failure, out may hold the lines read so
    // far, so it is only of use when Load returns true.
    out = Recording{};
    std::string text;
    if (!platform::ReadRegularFile(path, kMaxBytes, text, error)) return false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        error = path + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    bool sawFrames = false;
    while (std::getline(lines, line)) {
        ++number;
        if (number == 1) {
            if (line != kMagic)
                return fail("not a recording (expected \"" + std::string(kMagic) + "\")");
            continue;
        }
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        long frame = -1;
        if (tag == "seed") {
            if (!(in >> out.seed)) return fail("expected the seed, a whole number");
        } else if (tag == "scene") {
            // Takes the rest of the line after the blanks, so a scene path may contain spaces.
            std::getline(in >> std::ws, out.scene);
            if (out.scene.empty()) return fail("expected the scene file");
        } else if (tag == "frames") {
            if (!(in >> out.frames) || out.frames < 0) return fail("expected the frame count");
            sawFrames = true;
        } else if (tag == "d") {
            Delta d;
            // Written as a negated >= so that NaN is refused along with negative lengths.
            if (!(in >> d.frame) || !ReadFloatBits(in, d.seconds) || !(d.seconds >= 0.0f)) {
                return fail("expected a frame and its length");
            }
            out.deltas.push_back(d);
        } else if (tag == "e") {
            Event e;
            int type = -1;
            platform::InputEvent& v = e.event;
            std::string bytes;
            // The type is checked against its range before the cast below turns it into an
            // enumerator.
            if (!(in >> e.frame >> type >> v.code >> v.repeat >> v.hasPosition >> v.hasDelta >>
                  v.finger) ||
                type < 0 || type > kLastEventType || !ReadFloatBits(in, v.position.x) ||
                !ReadFloatBits(in, v.position.y) || !ReadFloatBits(in, v.delta.x) ||
                !ReadFloatBits(in, v.delta.y) || !(in >> bytes) || !Unhex(bytes, v.text)) {
                return fail("malformed input event");
            }
            v.type = static_cast<platform::InputEventType>(type);
            out.events.push_back(std::move(e));
        } else if (tag == "n") {
            if (!(in >> frame)) return fail("expected the frame of a new game");
            out.newGames.push_back(frame);
        } else if (tag == "r") {
            RandomJump r;
            // The frame is decimal and has to be read before std::hex, which stays set on the
            // stream. Each line has its own stream, so the next line starts in decimal again.
            if (!(in >> r.frame)) return fail("expected the frame of a random state");
            for (std::uint64_t& part : r.state) {
                if (!(in >> std::hex >> part)) return fail("expected four 64-bit hex words");
            }
            out.randomJumps.push_back(r);
        } else if (!tag.empty()) {
            return fail("unknown line \"" + tag + "\"");
        }
    }
    if (number == 0) return fail("the file is empty");
    // A separate flag is needed because a frame count of 0 is valid.
    if (!sawFrames || out.scene.empty())
        return fail("the recording is unfinished (no frame count)");
    // Equal frames are allowed, as several events can fall in one frame: 3, 3, 5 passes and 5, 3
    // fails. Each kind is checked alone, so lines of different kinds may be mixed.
    const auto byFrame = [](const auto& a, const auto& b) { return a.frame < b.frame; };
    if (!std::is_sorted(out.events.begin(), out.events.end(), byFrame) ||
        !std::is_sorted(out.deltas.begin(), out.deltas.end(), byFrame) ||
        !std::is_sorted(out.randomJumps.begin(), out.randomJumps.end(), byFrame) ||
        !std::is_sorted(out.newGames.begin(), out.newGames.end())) {
        error = path + ": the lines of one kind are not in frame order";
        return false;
    }
    return true;
}

}  // namespace app
