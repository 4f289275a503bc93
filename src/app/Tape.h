/*
 * Ties a run to one frame counter, so that inputs, frame lengths and random draws are captured and
 * later fed back at the same frames. Attach installs the callbacks before the first frame; then
 * each frame goes through Delta, BeforeFrame, the game's own frame and AfterFrame, in that order.
 * The replay side walks the recorded lists with cursors that only move forward, which relies on
 * each list being in frame order.
 */
#pragma once

#include <cstddef>
#include <utility>

#include "app/Recording.h"
#include "app/UpdateHook.h"
#include "platform/core/Random.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInput.h"
#include "table/PinballScript.h"

namespace app {

// The built-in player's turn in the frame is marked by two hooks beside it (turnStart,
// turnEnd); a replay stands in the same place with nobody between them.
// Either writes the recording as the game runs, or feeds a loaded one back frame by frame.
class Tape {
public:
    Tape(bool recording, Recording tape) : recording_(recording), tape_(std::move(tape)) {}

    bool replaying() const { return !recording_; }
    Recording& tape() { return tape_; }
    long frame() const { return frame_; }
    // With 3 recorded frames, frames 0, 1 and 2 run and this turns true once frame_ is 3.
    bool finished() const { return replaying() && frame_ >= tape_.frames; }

    // The callbacks capture `this`, so the tape must stay at its address for as long as they can
    // be called.
    void Attach(platform::InputService& input, UpdateHook& turnStart, UpdateHook& turnEnd,
                game::PinballScript& pinball) {
        if (recording_) {
            input.SetRecorder([this](const platform::InputEvent& event) {
                tape_.events.push_back({frame_, event});
            });
            turnStart.onUpdate = [this] {
                turnState_ = platform::Random::GetState();
                inTurn_ = true;
            };
            turnEnd.onUpdate = [this] {
                inTurn_ = false;
                const platform::Random::State now = platform::Random::GetState();
                // An unchanged state means the turn left the sequence where it was, so there is
                // nothing to restore later.
                if (now != turnState_) tape_.randomJumps.push_back({frame_, now});
            };
            pinball.pinballNewGameEvent.AddListener([this] {
                if (inTurn_) tape_.newGames.push_back(frame_);
            });
            return;
        }
        game::PinballScript* table = &pinball;
        turnStart.onUpdate = [this, table] {
            // Entries for past frames are skipped, not applied late. With {5, 5, 9}, frame 5
            // starts two games and frame 9 one.
            while (nextNewGame_ < tape_.newGames.size() && tape_.newGames[nextNewGame_] <= frame_) {
                if (tape_.newGames[nextNewGame_++] == frame_) table->NewGame();
            }
        };
        // Runs after the turn's NewGame calls, so whatever those drew is overwritten by the state
        // the recorded turn ended with.
        turnEnd.onUpdate = [this] {
            auto& jumps = tape_.randomJumps;
            while (nextJump_ < jumps.size() && jumps[nextJump_].frame <= frame_) {
                if (jumps[nextJump_].frame == frame_)
                    platform::Random::SetState(jumps[nextJump_].state);
                ++nextJump_;
            }
        };
    }

    // The frame's length: as recorded when replaying, else `live`.
    float Delta(float live) {
        if (!replaying()) return live;
        while (nextDelta_ < tape_.deltas.size() && tape_.deltas[nextDelta_].frame <= frame_) {
            // With {0, 0.016} and {3, 0.020}, frames 0 to 2 get 0.016 and frame 3 onward 0.020.
            replayDelta_ = tape_.deltas[nextDelta_++].seconds;
        }
        return replayDelta_;
    }

    void BeforeFrame(platform::ScriptedInput& input) {
        if (!replaying()) return;
        auto& events = tape_.events;
        while (nextEvent_ < events.size() && events[nextEvent_].frame <= frame_) {
            if (events[nextEvent_].frame == frame_) input.Queue(events[nextEvent_].event);
            ++nextEvent_;
        }
    }

    // `delta` must be the length the frame really ran with.
    void AfterFrame(float delta) {
        if (recording_ && (tape_.deltas.empty() || tape_.deltas.back().seconds != delta)) {
            tape_.deltas.push_back({frame_, delta});
        }
        ++frame_;
        if (recording_) tape_.frames = frame_;
    }

private:
    bool recording_;
    Recording tape_;
    long frame_ = 0;
    bool inTurn_ = false;
    platform::Random::State turnState_{};
    std::size_t nextEvent_ = 0;
    std::size_t nextDelta_ = 0;
    std::size_t nextNewGame_ = 0;
    std::size_t nextJump_ = 0;
    float replayDelta_ = 1.0f / 60.0f;
};

}  // namespace app
