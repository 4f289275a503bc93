/*
 * Turns good text into damaged text in a repeatable way. A test builds a Mutator from Seed, asks
 * Iterations how long to run and calls Mutate once per input; Mutate copies the text and applies
 * one to three random edits to the copy. Every choice, including the raw numbers a test draws
 * through Next and Below, comes from one generator, so the order of calls is part of what a seed
 * reproduces: one extra draw changes everything after it.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

// How many mutated inputs each target runs (TB_FUZZ_ITERATIONS overrides; the default keeps
// the whole suite to seconds) and the seed of the run (TB_FUZZ_SEED).
inline int Iterations(int fallback) {
    // The result is at least 1 when the variable is set: "500" gives 500, while "0" or text that
    // is not a number gives 1, so a target cannot pass without running an input.
    const char* text = std::getenv("TB_FUZZ_ITERATIONS");
    return text ? std::max(1, std::atoi(text)) : fallback;
}
inline std::uint64_t Seed() {
    // The value is read as decimal; text that does not start with a number gives seed 0.
    const char* text = std::getenv("TB_FUZZ_SEED");
    return text ? std::strtoull(text, nullptr, 10) : 20261224u;
}

// Mutates YAML-ish text the way broken and hostile files differ from good ones: flipped
// bytes, cut and repeated spans, and tokens that stress a parser (anchors, aliases, flow
// brackets, tags, huge and odd numbers).
class Mutator {
public:
    // The output of mt19937_64 is fixed by the C++ standard, so a seed gives the same raw numbers
    // on every platform.
    explicit Mutator(std::uint64_t seed) : rng_(seed) {}

    std::string Mutate(const std::string& input) {
        std::string text = input;
        // One to three edits pile up on the same copy, so a later one can hit what an earlier one
        // inserted. An edit may also change nothing, so the result can equal the input.
        const int rounds = 1 + Below(3);
        for (int i = 0; i < rounds; ++i) MutateOnce(text);
        return text;
    }

    std::uint64_t Next() { return rng_(); }
    // The result lies in 0 to n-1. For n of zero or less it is 0 and nothing is drawn, which also
    // avoids a remainder by zero.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }

private:
    void MutateOnce(std::string& text) {
        // Several numbers sit just past a limit: 2147483648 and -2147483649 miss a 32-bit int by
        // one, 1e39 exceeds the largest float, and the row of twenty nines exceeds 64 bits. The
        // "&a " and "*a" tokens can meet in one text and form a working or a dangling alias.
        // "\\x00" is four visible characters, not a NUL byte.
        static const std::vector<std::string> tokens = {":",
                                                        "- ",
                                                        "\n",
                                                        "  ",
                                                        "&a ",
                                                        "*a",
                                                        "&b [*a, *a, *a, *a]",
                                                        "[",
                                                        "]",
                                                        "{",
                                                        "}",
                                                        ",",
                                                        "~",
                                                        "!!binary ",
                                                        "!!str ",
                                                        "? ",
                                                        "|",
                                                        ">",
                                                        "#",
                                                        "'",
                                                        "\"",
                                                        "\\x00",
                                                        "%YAML 1.2\n",
                                                        "---\n",
                                                        "...\n",
                                                        "1e39",
                                                        "-1e39",
                                                        "nan",
                                                        ".nan",
                                                        ".inf",
                                                        "-.inf",
                                                        "2147483648",
                                                        "-2147483649",
                                                        "99999999999999999999",
                                                        "0x7fffffff",
                                                        "-0",
                                                        "true",
                                                        "null",
                                                        "<<: *a",
                                                        "template: ",
                                                        "type: ",
                                                        "objects: ",
                                                        "components: ",
                                                        "children: ",
                                                        "name: ",
                                                        "segments: 100000000",
                                                        "solverIterations: 2147483647",
                                                        "/",
                                                        "../",
                                                        "\t"};
        // The length is taken before the edit and `at` keeps using it, so positions lie in 0 to
        // size-1, or are 0 for empty text. After an erase such a position may be past the new end.
        const std::size_t size = text.size();
        const auto at = [&] {
            return size == 0 ? 0 : static_cast<std::size_t>(Below(static_cast<int>(size)));
        };
        switch (Below(6)) {
            case 0:
                if (size) text[at()] = static_cast<char>(rng_());
                break;
            case 1:
                // Inserting at 0 is valid on empty text, so a copy that was cut to nothing can
                // grow again in the next round.
                text.insert(
                    at(), tokens[static_cast<std::size_t>(Below(static_cast<int>(tokens.size())))]);
                break;
            case 2: {
                const std::size_t from = at();
                // Up to 63 bytes go; erase stops at the end of the text by itself, and `from` is
                // never past the end, which would throw.
                text.erase(from, static_cast<std::size_t>(Below(64)));
                break;
            }
            case 3: {
                const std::size_t from = at();
                // The span is copied out first, so inserting it elsewhere repeats up to 127 bytes
                // and leaves the source in place.
                const std::string span = text.substr(from, static_cast<std::size_t>(Below(128)));
                text.insert(at(), span);
                break;
            }
            case 4:
                // The new length is below the old one, so this cuts off the tail the way an
                // interrupted write would.
                if (size) text.resize(at());
                break;
            default: {
                // A line moved to another place: shuffles nesting.
                const std::size_t from = text.find('\n', at());
                // With no newline from the drawn position on, there is no line to move and the
                // round leaves the text as it is.
                if (from == std::string::npos) break;
                const std::size_t to = text.find('\n', from + 1);
                // The piece starts with its newline and ends before the next: in "a\nb\nc" with a
                // draw of 0 it is "\nb", leaving "a\nc". For the last line it runs to the end of
                // the text.
                const std::string line =
                    text.substr(from, to == std::string::npos ? std::string::npos : to - from);
                text.erase(from, line.size());
                // The remainder brings a position drawn for the old length back inside the
                // shortened text: with 10 bytes cut to 6, a draw of 9 becomes 9 % 7 = 2.
                text.insert(at() <= text.size() ? at() % (text.size() + 1) : 0, line);
                break;
            }
        }
    }

    std::mt19937_64 rng_;
};

}  // namespace fuzz
