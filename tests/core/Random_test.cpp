// The program's one random generator and its test seams.
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// One record of a mixed run of draws, to compare runs with.
std::vector<double> Draws(int count) {
    // Each round draws one real and two integers with different ranges, so any change in how draws
    // consume the generator changes the record.
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(Random());
        out.push_back(Random(1000));
        out.push_back(Random(7));
    }
    return out;
}

// Answers reals and integers from queues in order, records each n passed to Int and counts
// reseeds. Each test queues one answer for every draw it makes.
class ScriptedDraws : public TRandomScript {
public:
    std::deque<double> reals;
    std::deque<int> ints;
    std::vector<int> asked;
    int reseeds = 0;

    double Real() override {
        const double r = reals.front();
        reals.pop_front();
        return r;
    }
    int Int(int n) override {
        asked.push_back(n);
        const int v = ints.front();
        ints.pop_front();
        return v;
    }
    void Reseed() override { ++reseeds; }
};

class RandomTest : public ::testing::Test {
protected:
    // Removes any script so that later tests draw from the generator.
    void TearDown() override { SetRandomScript(nullptr); }
};

// Seed 42 twice gives identical 150-value records; seed 43 gives a different one.
TEST_F(RandomTest, SameSeedRepeatsTheDraws) {
    RandSeed(42);
    const auto first = Draws(50);
    RandSeed(42);
    EXPECT_EQ(Draws(50), first);
    RandSeed(43);
    EXPECT_NE(Draws(50), first);
}

// Randomize after RandSeed(5) must move away from the seeded sequence.
TEST_F(RandomTest, RandomizeLeavesTheSeededSequence) {
    RandSeed(5);
    const auto seeded = Draws(10);
    RandSeed(5);
    Randomize();
    EXPECT_NE(Draws(10), seeded);
}

TEST_F(RandomTest, RealDrawsLieInHalfOpenUnitInterval) {
    for (std::uint64_t seed : {0ull, 1ull, 0x9E3779B97F4A7C15ull, 123456789ull}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandSeed(seed);
        double lo = 1, hi = 0;
        // 200000 draws per seed must all fall in [0, 1), and the smallest and largest must each
        // come within 0.001 of its end.
        for (int i = 0; i < 200000; ++i) {
            const double r = Random();
            ASSERT_GE(r, 0.0);
            ASSERT_LT(r, 1.0);
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        EXPECT_LT(lo, 0.001);
        EXPECT_GT(hi, 0.999);
    }
}

TEST_F(RandomTest, IntegerDrawsCoverZeroToNMinusOne) {
    const std::uint64_t seed = 20240611;
    for (int n : {1, 2, 3, 8, 9, 16, 64, 100}) {
        SCOPED_TRACE("n " + std::to_string(n) + ", seed " + std::to_string(seed));
        // Each n gets its own seed, seed + n.
        RandSeed(seed + n);
        std::vector<int> counts(n, 0);
        // 2000 draws per possible value; each value must come up more than 1000 times, half its
        // expected share.
        const int draws = 2000 * n;
        for (int i = 0; i < draws; ++i) {
            const int v = Random(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
            ++counts[v];
        }
        // Every value comes up, none far from its share.
        for (int v = 0; v < n; ++v) EXPECT_GT(counts[v], 1000) << "value " << v;
    }
}

// While a script is set, Random, Random(n) and Randomize all go to it, and each n is passed
// through.
TEST_F(RandomTest, ScriptAnswersEveryDrawAndReseed) {
    ScriptedDraws script;
    script.reals = {0.25, 0.999};
    script.ints = {3, 0, 41};
    SetRandomScript(&script);

    EXPECT_EQ(Random(), 0.25);
    EXPECT_EQ(Random(4), 3);
    Randomize();
    EXPECT_EQ(Random(2), 0);
    EXPECT_EQ(Random(), 0.999);
    Randomize();
    EXPECT_EQ(Random(64), 41);

    EXPECT_EQ(script.asked, (std::vector<int>{4, 2, 64}));
    EXPECT_EQ(script.reseeds, 2);
    EXPECT_TRUE(script.reals.empty());
    EXPECT_TRUE(script.ints.empty());
}

// Five seeded draws, then a scripted stretch that includes a Randomize, then fifteen more draws
// must equal twenty uninterrupted draws. So the scripted calls neither consume nor reseed the
// generator.
TEST_F(RandomTest, RemovingTheScriptResumesTheGeneratorUntouched) {
    RandSeed(77);
    const auto expected = Draws(20);

    RandSeed(77);
    auto resumed = Draws(5);
    ScriptedDraws script;
    script.reals = {0.5};
    script.ints = {1};
    SetRandomScript(&script);
    Random();
    Random(3);
    Randomize();
    SetRandomScript(nullptr);
    const auto rest = Draws(15);
    resumed.insert(resumed.end(), rest.begin(), rest.end());

    EXPECT_EQ(resumed, expected);
    EXPECT_EQ(script.reseeds, 1);
}

}  // namespace
