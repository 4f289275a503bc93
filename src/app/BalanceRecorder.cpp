/*
 * Follows the balls of a running table and turns what it saw into statistics. Start makes the
 * recorder the current one, sizes the heat grid and listens for finished games, so it has to run
 * before the rest. Touched then counts contacts as they are reported, while FixedUpdate compares
 * the table's live balls with its own list to find serves, drains, device visits and outlane
 * crossings. Write only reads the gathered totals, so it can be called at any point after Start
 * and more than once.
 */
#include "app/BalanceRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "platform/core/Time.h"
#include "platform/render/ImageFile.h"
#include "table/BallScript.h"
#include "table/PinballScript.h"

namespace app {
namespace {

// Returns a reference to the pointer, so Start and the destructor can assign through it as well as
// read it.
BalanceRecorder*& Live() {
    static BalanceRecorder* live = nullptr;
    return live;
}

// The name must be longer than the suffix: a type called just "Script" does not count.
bool EndsWithScript(const std::string& name) {
    constexpr std::string_view kSuffix = "Script";
    return name.size() > kSuffix.size() &&
           name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

// Interpolates between the two nearest sorted values; the vector is taken by value because it gets
// sorted. For {10, 20, 30, 40} and p = 0.9, at is 2.7, so the result is 30 * 0.3 + 40 * 0.7 = 37.
// At p = 1 the index above is clamped to the last value.
template <typename T>
double Percentile(std::vector<T> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const double at = p * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    const double t = at - static_cast<double>(below);
    return static_cast<double>(values[below]) * (1.0 - t) + static_cast<double>(values[above]) * t;
}

template <typename T>
std::string Spread(const std::vector<T>& values) {
    // The 0.0 start value makes the sum a double, so many large int scores cannot overflow it. An
    // empty list reports zero everywhere.
    const double mean = values.empty() ? 0.0
                                       : std::accumulate(values.begin(), values.end(), 0.0) /
                                             static_cast<double>(values.size());
    char text[256];
    std::snprintf(text, sizeof text,
                  "{\"count\":%zu,\"min\":%.2f,\"p10\":%.2f,\"median\":%.2f,\"mean\":%.2f,"
                  "\"p90\":%.2f,\"max\":%.2f}",
                  values.size(), Percentile(values, 0.0), Percentile(values, 0.1),
                  Percentile(values, 0.5), mean, Percentile(values, 0.9), Percentile(values, 1.0));
    return text;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Control characters are dropped rather than escaped, as JSON does not allow them raw
        // inside a string.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

// Dark blue through red and yellow to white, by the share of the busiest cell (log scale).
void HeatColour(double t, std::uint8_t* rgba) {
    const double stops[][3] = {
        {12, 14, 40}, {40, 40, 160}, {200, 40, 60}, {250, 200, 40}, {255, 255, 255}};
    const double at = std::clamp(t, 0.0, 1.0) * 4.0;
    // The clamp to 3 keeps stops[i + 1] in range at t = 1, where at is 4: i is 3 and f is 1,
    // giving pure white. For t = 0.625, at is 2.5 and the colour lies halfway between stops 2 and
    // 3: 225, 120, 50.
    const int i = std::min(static_cast<int>(at), 3);
    const double f = at - i;
    for (int c = 0; c < 3; ++c) {
        rgba[c] = static_cast<std::uint8_t>(stops[i][c] * (1.0 - f) + stops[i + 1][c] * f);
    }
    rgba[3] = 255;
}

}  // namespace

BalanceRecorder* BalanceRecorder::Current() {
    return Live();
}

BalanceRecorder::~BalanceRecorder() {
    // A later recorder may have taken over in its own Start; only the current one may clear the
    // pointer.
    if (Live() == this) Live() = nullptr;
}

void BalanceRecorder::Start() {
    Live() = this;
    // With the default area this is 12 * 20 = 240 by 24 * 20 = 480 cells. At least one cell each
    // way keeps the image from being empty.
    width_ = std::max(1, static_cast<int>((areaMax.x - areaMin.x) * cellsPerUnit));
    height_ = std::max(1, static_cast<int>((areaMax.y - areaMin.y) * cellsPerUnit));
    heat_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    if (!pinball) return;
    // The listener holds a Ref instead of a bare this and tests it at each game over before
    // touching scores_.
    platform::Ref<BalanceRecorder> self(this);
    pinball->pinballGameoverEvent.AddListener([self](int score, int) {
        if (self) self->scores_.push_back(score);
    });
}

std::string BalanceRecorder::DeviceOf(platform::SceneObject& object) const {
    const platform::SceneObject* table = pinball ? &pinball->object() : nullptr;
    // The nearest object up the tree that runs a game script is the device; a bare wall or
    // post is its own.
    for (platform::SceneObject* at = &object; at && at != table; at = at->parent()) {
        for (std::size_t i = 0; i < at->componentCount(); ++i) {
            if (EndsWithScript(at->component(i).type().name())) return at->name();
        }
    }
    // Numbered parts of one wall (Arch0, Arch1...) count for the wall.
    const std::string& name = object.name();
    const platform::SceneObject* parent = object.parent();
    if (parent && parent != table) {
        const std::string& group = parent->name();
        // Under a parent "Arch", "Arch12" is counted as "Arch", while "ArchLeft" keeps its own
        // name. The size test demands at least one digit after the group name.
        const bool numbered =
            name.size() > group.size() && name.compare(0, group.size(), group) == 0 &&
            name.find_first_not_of("0123456789", group.size()) == std::string::npos;
        if (numbered) return group;
    }
    return name;
}

void BalanceRecorder::Touched(platform::SceneObject& object) {
    hits_[DeviceOf(object)] += 1;
}

void BalanceRecorder::Drained(const Ball& ball, double now) {
    ballLives_.push_back(now - ball.servedAt);
    // exit is still 0 for a ball that never fell past the dividers, so that ball counts as a
    // centre drain too.
    if (ball.exit < 0) {
        ++drainsLeft_;
    } else if (ball.exit > 0) {
        ++drainsRight_;
    } else {
        ++drainsCentre_;
    }
}

void BalanceRecorder::FixedUpdate() {
    if (!pinball) return;
    const double now = platform::Time::time();
    const auto& live = pinball->balls();
    // Departures are handled before arrivals, so a ball that vanishes and reappears within one
    // step is already in away_ when its replacement is looked up. With the default drainZ, a ball
    // last seen at z = -3 goes to away_ and one last seen at -9 is drained.
    std::erase_if(balls_, [&](const Ball& entry) {
        const bool gone = std::find(live.begin(), live.end(), entry.ball) == live.end();
        if (gone && entry.lastZ > drainZ) {
            away_.push_back(entry);
        } else if (gone) {
            Drained(entry, now);
        }
        return gone;
    });
    const platform::Transform& table = pinball->transform();
    for (const auto& ball : live) {
        if (!ball) continue;
        const platform::Vector3 p = table.InverseTransformPoint(ball->transform().position());
        auto found = std::find_if(balls_.begin(), balls_.end(),
                                  [&](const Ball& entry) { return entry.ball == ball; });
        if (found == balls_.end()) {
            // Out of a device onto the playfield: the ball it took plays on. A serve at the
            // plunger means none is coming back.
            if (!away_.empty() && p.x <= plungerLaneX) {
                Ball back = away_.front();
                away_.erase(away_.begin());
                back.ball = ball;
                back.lastZ = p.z;
                balls_.push_back(back);
            } else {
                // The entries dropped here add neither a life nor a drain to the report.
                away_.clear();
                balls_.push_back({ball, now, p.z, 0});
            }
            // A ball first seen in this step only gets its starting z; crossings and heat begin
            // with the next step.
            continue;
        }
        // Falling past the dividers' middle: left of the left one, right of the right one.
        if (found->lastZ >= outlaneZ && p.z < outlaneZ) {
            found->exit = p.x < leftOutlaneX ? -1 : (p.x > rightOutlaneX ? 1 : 0);
        }
        found->lastZ = p.z;
        const int cx = static_cast<int>((p.x - areaMin.x) * cellsPerUnit);
        // Rows run from the largest z down, which puts the far end of the table at the top of the
        // image. With the defaults, a ball at x = 0, z = 0 lands in column 120, row 240.
        const int cz = static_cast<int>((areaMax.y - p.z) * cellsPerUnit);
        if (cx >= 0 && cx < width_ && cz >= 0 && cz < height_) {
            heat_[static_cast<std::size_t>(cz) * width_ + cx] += 1;
        }
    }
}

bool BalanceRecorder::Write(const std::string& directory, std::uint64_t seed,
                            std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        error = directory + ": cannot be made: " + ec.message();
        return false;
    }
    const std::string json = (std::filesystem::path(directory) / "report.json").string();
    const std::string png = (std::filesystem::path(directory) / "heatmap.png").string();

    std::vector<std::pair<std::string, long>> devices(hits_.begin(), hits_.end());
    // The map yields devices by name, and the stable sort keeps that order among equal counts, so
    // equal runs give equal reports.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::ofstream out(json, std::ios::trunc);
    out << "{\n  \"seed\": " << seed << ",\n  \"games\": " << scores_.size()
        << ",\n  \"balls\": " << ballLives_.size() << ",\n  \"score\": " << Spread(scores_)
        << ",\n  \"ball_life_seconds\": " << Spread(ballLives_) << ",\n  \"drains\": {"
        << "\"left_outlane\": " << drainsLeft_ << ", \"right_outlane\": " << drainsRight_
        << ", \"centre\": " << drainsCentre_ << "},\n  \"device_hits\": {";
    for (std::size_t i = 0; i < devices.size(); ++i) {
        out << (i ? ",\n    " : "\n    ") << Quoted(devices[i].first) << ": " << devices[i].second;
    }
    out << "\n  },\n  \"heatmap\": {\"file\": \"heatmap.png\", \"x\": [" << areaMin.x << ", "
        << areaMax.x << "], \"z\": [" << areaMin.y << ", " << areaMax.y
        << "], \"cells_per_unit\": " << cellsPerUnit << "}\n}\n";
    // Flushing first brings buffered write errors into the stream state; a file that could not be
    // opened is also caught by this test. The heat map is only attempted once the report is
    // written.
    out.flush();
    if (!out) {
        error = json + ": cannot be written";
        return false;
    }

    const std::uint32_t busiest = heat_.empty() ? 0 : *std::max_element(heat_.begin(), heat_.end());
    std::vector<std::uint8_t> rgba(heat_.size() * 4);
    // The log scale keeps rarely visited cells visible: with a busiest cell of 99, a cell of 9
    // gets ln 10 / ln 100 = 0.5. A grid without visits uses 0, which avoids dividing by ln 1 = 0.
    const double scale = busiest > 0 ? 1.0 / std::log1p(static_cast<double>(busiest)) : 0.0;
    for (std::size_t i = 0; i < heat_.size(); ++i) {
        HeatColour(std::log1p(static_cast<double>(heat_[i])) * scale, &rgba[i * 4]);
    }
    return platform::WritePng(png, width_, height_, rgba, error);
}

}  // namespace app
