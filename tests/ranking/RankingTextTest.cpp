/*
 * Checks the text form in which the ranking is stored: one record per line as name, date, score
 * and cow count, separated by semicolons, with only the name escaped. Example tests pin the exact
 * bytes, the tolerance for loosely written lines and the warning for each kind of bad line.
 * Round-trip tests then write and read back difficult names and randomly damaged texts. The parser
 * reports trouble through the log and carries on, so the tests capture the log around a call to
 * Parse to see what it skipped.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "ranking/RankingText.h"
#include "support/CaseName.h"

namespace game::testing {
namespace {

namespace rt = ranking_text;

TEST(RankingTextTest, TheExampleRecordIsStoredByteForByte) {
    // The constructor takes name, score, cows, date, while the stored line has name, date, score,
    // cows. The date keeps its space and slashes as they are.
    const ScoreRankingBean record("Ann Lee", 12500, 2, "17/12/2026 16:05");
    EXPECT_EQ(rt::FormatLine(record), "Ann+Lee;17/12/2026 16:05;12500;2\n");
    EXPECT_EQ(rt::FormatLine({"Bo", -40, 0, "d"}), "Bo;d;-40;0\n");
    EXPECT_EQ(rt::Format({}, 10), "");
}

struct EscapeCase {
    // Labels the case in the test's name; it takes no part in the check.
    std::string name;
    std::string plain;
    std::string stored;
};

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

// Checks both directions, so two different names cannot share one stored form.
TEST_P(EscapeTest, EscapesAndReadsBack) {
    EXPECT_EQ(rt::EscapeName(GetParam().plain), GetParam().stored);
    EXPECT_EQ(rt::UnescapeName(GetParam().stored), GetParam().plain);
}

// A space is stored as a plus, so a real plus has to become %2b, and a percent sign %25. Escapes
// work on single bytes with lower-case digits: é is two bytes in UTF-8 and gives %c3%a9. The
// semicolon and line feed must be escaped, or they would split the record or the line.
INSTANTIATE_TEST_SUITE_P(
    Names, EscapeTest,
    ::testing::Values(
        EscapeCase{"space", "Ann Lee", "Ann+Lee"}, EscapeCase{"semicolon", "a;b", "a%3bb"},
        EscapeCase{"line feed", "a\nb", "a%0ab"}, EscapeCase{"percent", "100%", "100%25"},
        EscapeCase{"plus", "a+b", "a%2bb"}, EscapeCase{"accented letter", "Zoé", "Zo%c3%a9"},
        EscapeCase{"kept punctuation", "a-b_c.d*e(f)g~", "a-b_c.d*e(f)g~"},
        EscapeCase{"every reserved byte", "!\"#$%&'+,/:;<=>?@[\\]^`{|}",
                   "%21%22%23%24%25%26%27%2b%2c%2f%3a%3b%3c%3d%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d"},
        EscapeCase{"control and delete", std::string("\x01\t\x7f", 3), "%01%09%7f"},
        EscapeCase{"empty", "", ""}),
    testsupport::CaseName{});

// A percent sign counts as an escape only with two hex digits behind it. Otherwise it stays as
// text and reading goes on, so in "%zz+" the plus still turns into a space.
TEST(RankingTextTest, UnescapeTakesEitherCaseAndLeavesAShortPercentAlone) {
    EXPECT_EQ(rt::UnescapeName("Zo%C3%A9"), "Zoé");
    EXPECT_EQ(rt::UnescapeName("50%"), "50%");
    EXPECT_EQ(rt::UnescapeName("5%2"), "5%2");
    EXPECT_EQ(rt::UnescapeName("%zz+"), "%zz ");
}

// Only a line of exactly four pieces with a numeric fourth yields a cow count. The others still
// load, with 0, and are written back with four fields.
TEST(RankingTextTest, LoadsThreeFieldLinesWithNoCowsAndWritesThemWithFour) {
    const auto records = rt::Parse("Ann;d1;300\nBo;d2;200;x\nCy;d3;100;4;extra");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].NumCow, 0);
    EXPECT_EQ(records[1].NumCow, 0) << "a cow count that is not a number";
    EXPECT_EQ(records[2].NumCow, 0) << "five pieces load with no cows";
    EXPECT_EQ(rt::Format(records, 10), "Ann;d1;300;0\nBo;d2;200;0\nCy;d3;100;0\n");
}

// Empty pieces are dropped before the fields are counted, so ";;B;;d;-7" reads as B, d, -7.
// Spaces, tabs and a carriage return around a number are ignored, and a leading plus is accepted.
TEST(RankingTextTest, ReadsBlankLinesSignsAndSpacesAndALastLineWithoutLineFeed) {
    const auto records = rt::Parse("\n\nA;d;  +12 ;\t3\r\n;;B;;d;-7\nC;d;5");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].ScoreValue, 12);
    EXPECT_EQ(records[0].NumCow, 3);
    EXPECT_EQ(records[1].UserName, "B");
    EXPECT_EQ(records[1].ScoreValue, -7);
    EXPECT_EQ(records[2].UserName, "C");
}

TEST(RankingTextTest, ElevenRecordsStoreTheTopTen) {
    std::vector<ScoreRankingBean> records;
    for (int i = 0; i < 11; ++i)
        records.emplace_back(std::string("P").append(std::to_string(i)), i * 10, 0, "d");
    // Format takes records from the front and does not need to know the order, so the sort has to
    // come first. Scores run from 0 to 100, which leaves out P0.
    rt::Sort(records);
    const std::string text = rt::Format(records, 10);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
    EXPECT_EQ(text.substr(0, 10), "P10;d;100;");
    EXPECT_EQ(text.find("P0;"), std::string::npos);
    // A limit of zero or less gives an empty text.
    EXPECT_EQ(rt::Format(records, 0), "");
    EXPECT_EQ(rt::Format(records, -3), "");
}

// The gap between the two extremes is 4294967295, too large for a 32-bit int, so a comparison by
// subtraction would order them wrongly. The lowest value is spelled as a difference because
// 2147483648 does not fit an int.
TEST(RankingTextTest, SortsExtremeScoresWithoutOverflow) {
    std::vector<ScoreRankingBean> records{
        {"low", -2147483647 - 1, 0, "d"}, {"high", 2147483647, 0, "d"}, {"mid", 0, 0, "d"}};
    rt::Sort(records);
    EXPECT_EQ(records[0].UserName, "high");
    EXPECT_EQ(records[2].UserName, "low");
}

struct MalformedCase {
    std::string name;
    std::string line;
    // The end of the warning, after the part that gives the line number.
    std::string reason;
};

class MalformedLineTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedLineTest, IsSkippedWithOneWarningNamingItAndTheGoodLinesStay) {
    // Has to exist before Parse runs in order to catch its warnings.
    platform::LogCapture log;
    const auto records = rt::Parse("Good;d;10;1\n" + GetParam().line + "\nAlso;d;5;0\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].UserName, "Good");
    EXPECT_EQ(records[1].UserName, "Also");
    ASSERT_EQ(log.Count(platform::LogLevel::Warning), 1);
    EXPECT_EQ(log.entries()[0].message, "Ranking - skipped stored line 2: " + GetParam().reason);
}

// 2147483648 is one more than a 32-bit int can hold. UTF-8 is checked twice: on the raw line,
// which catches \xff, and on the name after unescaping. The second check catches %c3, the first
// half of a two-byte letter, and %ed%a0%80, which encodes a surrogate and is not allowed in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedLineTest,
    ::testing::Values(
        MalformedCase{"two pieces", "Ann;10", "fewer than three fields"},
        MalformedCase{"empty pieces only", ";;;", "fewer than three fields"},
        MalformedCase{"score not a number", "Ann;d;lots;1",
                      "the score is not a 32-bit whole number"},
        MalformedCase{"score with a tail", "Ann;d;12x;1", "the score is not a 32-bit whole number"},
        MalformedCase{"huge score", "Ann;d;99999999999999999999;1",
                      "the score is not a 32-bit whole number"},
        MalformedCase{"score just past the range", "Ann;d;2147483648;1",
                      "the score is not a 32-bit whole number"},
        MalformedCase{"two signs", "Ann;d;+-5;1", "the score is not a 32-bit whole number"},
        MalformedCase{"raw bytes not UTF-8", "Ann\xff;d;5;1", "not UTF-8 text"},
        MalformedCase{"escape giving half a letter", "Ann%c3;d;5;1", "the name is not UTF-8 text"},
        MalformedCase{"escaped surrogate", "%ed%a0%80;d;5;1", "the name is not UTF-8 text"}),
    testsupport::CaseName{});

// Single warnings stop after ten, and the remaining 100000 - 10 = 99990 lines share one summary,
// which makes 11. A ruined store therefore cannot flood the log.
TEST(RankingTextTest, ManyBadLinesGiveTenWarningsAndOneSummary) {
    std::string text = "Keep;d;1;0\n";
    for (int i = 0; i < 100000; ++i) text += "junk\n";
    platform::LogCapture log;
    const auto records = rt::Parse(text);
    EXPECT_EQ(records.size(), 1u);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 11);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "skipped 99990 more stored lines"));
}

TEST(RankingTextTest, AnyNameRoundTripsThroughTheStore) {
    std::string everyByte;
    // Covers the ASCII bytes from 1 to 127, among them the separator, the line feed and the
    // percent sign.
    for (int c = 1; c < 0x80; ++c) everyByte += static_cast<char>(c);
    const std::vector<std::string> names{everyByte, std::string(100000, 'x') + "é;%+", "日本語 ☃ 🐄",
                                         " lead and trail "};
    for (const std::string& name : names) {
        const auto records = rt::Parse(rt::FormatLine({name, 7, 1, "d"}));
        // The message shows only the first 20 bytes, since one of the names is 100000 characters
        // long.
        ASSERT_EQ(records.size(), 1u) << name.substr(0, 20);
        EXPECT_EQ(records[0].UserName, name);
    }
}

// Mutations of stored texts: the parser never fails, every record it keeps is UTF-8, and
// storing what it read gives a text that reads back to the same records.
TEST(RankingTextFuzz, SeededMutationsNeverBreakTheParserOrItsRoundTrip) {
    // The fixed seed makes each run try the same inputs, so a failure can be repeated.
    std::mt19937 random(20261224);
    const std::vector<std::string> seeds{
        "Ann+Lee;17/12/2026 16:05;12500;2\n",
        "Zo%c3%a9;01/02/2026 10:00;-5;0\nBo;d;7\n",
        "a%3bb;d;2147483647;2147483647\n\n;;x;y;z;w\n",
    };
    // Weighted towards bytes that matter to the format: separators, escape characters, digits, and
    // pieces of UTF-8 sequences that are valid only in the right company.
    const std::string alphabet = "%+;\n\r\t 0123456789abcdefABCDEF-\xc3\xa9\xff\x80\xed";
    // Many of the 50000 inputs hold bad lines, whose warnings would fill the console. The switch
    // is static, so it is turned on again after the loop.
    platform::Log::SetConsoleEnabled(false);
    constexpr int kInputs = 50000;
    for (int n = 0; n < kInputs; ++n) {
        std::string text = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // May equal text.size(). That is a valid place to insert, but there is no byte there
            // to erase or overwrite, hence the checks in cases 1 and 2.
            const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 4) {
                case 0:
                    text.insert(at, 1, c);
                    break;
                case 1:
                    if (at < text.size()) text.erase(at, 1);
                    break;
                case 2:
                    if (at < text.size()) text[at] = c;
                    break;
                default:
                    text += seeds[random() % seeds.size()];
                    break;
            }
        }
        platform::LogCapture log;
        const auto first = rt::Parse(text);
        for (const auto& record : first) ASSERT_TRUE(rt::IsValidUtf8(record.UserName)) << text;
        // The limit of 1048576 is far above the number of lines such a text can have, so no record
        // is cut off and the counts can be compared.
        const std::string stored = rt::Format(first, 1 << 20);
        const auto second = rt::Parse(stored);
        // Has to hold before the loop below indexes both lists with the same i.
        ASSERT_EQ(second.size(), first.size()) << text;
        for (std::size_t i = 0; i < first.size(); ++i) {
            ASSERT_EQ(second[i].UserName, first[i].UserName) << text;
            ASSERT_EQ(second[i].ScoreValue, first[i].ScoreValue) << text;
            ASSERT_EQ(second[i].NumCow, first[i].NumCow) << text;
            ASSERT_EQ(second[i].Data, first[i].Data) << text;
        }
    }
    platform::Log::SetConsoleEnabled(true);
}

TEST(RankingTextTest, DateStampFollowsTheSystemLanguage) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    // Months count from 0, so 11 is December. With true the month comes first, and single digits
    // are padded to two.
    when.tm_mon = 11;
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    EXPECT_EQ(ScoreRankingBean::DateStamp(true, when), "12/07/2026 09:05");
    EXPECT_EQ(ScoreRankingBean::DateStamp(false, when), "07/12/2026 09:05");
}

}  // namespace
}  // namespace game::testing
