// Small deterministic fuzz loops over the record layout parser and the plan
// reader: whatever the text, no crash and no hang, and every failure is the
// clean error of its reader.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "stages/common/recio.h"
#include "stages/common/stop.h"
#include "stages/common/testing/stage_testing.h"

namespace {

constexpr unsigned kSeed = 20240611;
constexpr int kRounds = 3000;

// A layout text made of the pieces layouts are made of, or a sound layout
// for the items with a few of its characters changed; numbers are kept small
// so that a sound layout stays small too.
std::string random_layout(std::mt19937& rng) {
    static const char* const sound[] = {"(i4,f8.2,a3,i5)", "(2x,i4,1x,f6.1,a,i3)", "(i4/f8.2/a3/i5)",
                                        "('n=',i4,t20,f8.2,2x,a3,i5)", "(1x,i4,e12.4,a4,i4)"};
    static const char alphabet[] = "(),iafextl/'.h$ 0123456789-";
    if (rng() % 2) {
        std::string layout = sound[rng() % std::size(sound)];
        for (int e = static_cast<int>(rng() % 3); e > 0; --e) {
            const std::size_t at = rng() % layout.size();
            const char c = alphabet[rng() % (sizeof alphabet - 1)];
            switch (rng() % 3) {
                case 0:
                    layout[at] = c;
                    break;
                case 1:
                    layout.erase(at, 1);
                    break;
                default:
                    layout.insert(at, 1, c);
                    break;
            }
            if (layout.empty()) break;
        }
        return layout;
    }
    static const char* const pieces[] = {
        "(", ")",   ",", "i", "I", "a", "A", "f", "e",  "x", "t",  "tl", "tr", "'",  "''", "/",    ".",
        "h", "1H$", "$", " ", "-", "p", "2", "4", "10", "0", "99", "(2", "3(", "a4", "i5", "f8.2", "e12.4"};
    std::uniform_int_distribution<int> length(0, 12), piece(0, std::size(pieces) - 1);
    std::string layout = rng() % 4 ? "(" : "";
    for (int n = length(rng); n > 0; --n) layout += pieces[piece(rng)];
    if (rng() % 4) layout += ")";
    return layout;
}

TEST(LayoutFuzz, EveryLayoutFormatsReadsOrFailsCleanly) {
    std::mt19937 rng(kSeed);
    int sound = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string layout = random_layout(rng);
        try {
            const std::string text = io::format(layout, 12, 3.5f, std::string("abc"), -7);
            ++sound;
            // What a layout writes it reads back, or refuses cleanly.
            int a = 0, d = 0;
            float b = 0;
            io::Text c(3);
            try {
                io::read_internal(text, layout, a, b, c, d);
            } catch (const StageStop& stop) {
                EXPECT_EQ(stop.message().compare(0, 4, "### "), 0) << layout << ": " << stop.message();
            }
        } catch (const std::logic_error&) {
            // A malformed layout, named in the error.
        } catch (const StageStop& stop) {
            EXPECT_EQ(stop.message().compare(0, 4, "### "), 0) << layout << ": " << stop.message();
        }
    }
    EXPECT_GT(sound, 0);  // the loop reached the formatting, not only the parser's refusals
}

// The standard plan, each round with a few bytes changed, lines cut, joined
// or repeated.
TEST(PlanFuzz, EveryPlanTextReadsOrIsRefusedWithItsLine) {
    std::mt19937 rng(kSeed);
    const std::vector<std::string> lines = tvr::testing::standard_plan_lines("/tmp/corpus/", "corpus.txt");
    std::string standard;
    for (const std::string& l : lines) standard += l + "\r\n";
    static const char bytes[] = {' ', '0', '1',  '9',  '-',  '+',  '.',    '*',
                                 '$', 'x', '\r', '\n', '\t', '\0', '\xE9', '/'};
    int accepted = 0, refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::string text = standard;
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 4) {
                case 0:
                    text[at] = bytes[rng() % sizeof bytes];
                    break;
                case 1:
                    text.erase(at, 1 + rng() % 8);
                    break;
                case 2:
                    text.insert(at, std::string(1 + rng() % 3, bytes[rng() % sizeof bytes]));
                    break;
                default:
                    text.resize(at);
                    break;
            }
        }
        PlanAnalyse plan;
        const PlanAnalyse untouched = plan;
        LecturePlan result;
        ASSERT_NO_THROW(result = AnalyserPlan(text, plan)) << round;
        if (result.etat == EtatLecture::Ok) {
            ++accepted;
            continue;
        }
        ++refused;
        EXPECT_EQ(result.etat, EtatLecture::PlanIncorrect) << round;
        EXPECT_FALSE(result.message.empty()) << round;
        EXPECT_GE(result.ligne, 1) << round;
        EXPECT_LE(result.ligne, 24) << round;
        // All or nothing: a refused plan leaves the plan as it was.
        EXPECT_EQ(LignesPlan(plan), LignesPlan(untouched)) << round;
    }
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
