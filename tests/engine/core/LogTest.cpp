/*
 * Checks the text of log lines, the routing of the log levels, and the parsing of dates. The clock
 * is set by hand and the time zone is fixed to UTC, so the expected strings do not depend on the
 * machine. Log and Clock keep global state, which the fixture clears around each of its tests.
 */
#include "engine/core/Log.h"
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the TZ value just set.
        tzset();
        Log::ClearHistory();
    }
    void TearDown() override {
        Clock::Reset();
        // The listeners capture locals of the test by reference and must not outlive it.
        Log::SetListener({});
        Log::SetDiagnosticListener({});
        Log::ClearHistory();
    }
};

Clock::TimePoint At(int h, int m, int s, int ms) {
    LocalDateTime l{2026, 3, 4, h, m, s, ms};
    return Clock::FromLocal(l);
}

} // namespace

// The part after the dot is a count of milliseconds, not a decimal fraction: 50 ms prints as ".50"
// and 7 ms as ".7".
TEST_F(LogTest, LineHasTimeWithoutLeadingZerosAndZeroCounters) {
    struct Case {
        int h, m, s, ms;
        const char* expected;
    } cases[] = {
        {9, 5, 3, 7, "9:5:3.7 0(0) hello\n"},
        {0, 0, 0, 0, "0:0:0.0 0(0) hello\n"},
        {23, 59, 59, 999, "23:59:59.999 0(0) hello\n"},
        {12, 30, 10, 50, "12:30:10.50 0(0) hello\n"},
    };
    for (const Case& c : cases) {
        Clock::Set(At(c.h, c.m, c.s, c.ms));
        EXPECT_EQ(Log::FormatLine("hello"), c.expected);
    }
}

// Info and Error arrive as formatted lines. Warning and Debug go to the diagnostic listener
// instead, as the bare message "w" without time or counters.
TEST_F(LogTest, InfoAndErrorReachHistoryAndListenerWarningAndDebugDoNot) {
    Clock::Set(At(1, 2, 3, 4));
    std::vector<std::pair<LogLevel, std::string>> heard, diagnosed;
    Log::SetListener([&](LogLevel l, const std::string& line) { heard.emplace_back(l, line); });
    Log::SetDiagnosticListener(
        [&](LogLevel l, const std::string& msg) { diagnosed.emplace_back(l, msg); });
    Log::Info("a");
    Log::Warning("w");
    Log::Error("b");
    Log::Debug("d");
    const std::vector<std::string> expected = {"1:2:3.4 0(0) a\n", "1:2:3.4 0(0) b\n"};
    EXPECT_EQ(Log::History(), expected);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, LogLevel::Info);
    EXPECT_EQ(heard[1].first, LogLevel::Error);
    ASSERT_EQ(diagnosed.size(), 2u);
    EXPECT_EQ(diagnosed[0].second, "w");
    EXPECT_EQ(diagnosed[1].first, LogLevel::Debug);
}

TEST_F(LogTest, ListenerMayLogAgain) {
    int calls = 0;
    Log::SetListener([&](LogLevel, const std::string&) {
        // Logs on the first call alone; otherwise each nested line would trigger another without
        // end.
        if (++calls == 1) {
            Log::Info("again");
        }
    });
    Log::Info("first");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Log::History().size(), 2u);
}

// Does not use the fixture, so it sets the zone itself. "2026-02-30" has the right shape but names
// no calendar day, and a single trailing character is enough for a refusal.
TEST(ClockTest, TextFormRoundTripsAndRejectsBadInput) {
    setenv("TZ", "UTC", 1);
    tzset();
    const auto t = Clock::FromLocal({2026, 12, 31, 23, 59, 58, 0});
    EXPECT_EQ(Clock::Format(t), "2026-12-31 23:59:58");
    EXPECT_EQ(Clock::Parse("2026-12-31 23:59:58"), t);
    for (const char* bad : {"", "garbage", "2026-02-30 10:00:00", "2026-13-01 10:00:00",
                            "2026-12-31 24:00:00", "2026-12-31T23:59:58", "2026-12-31 23:59:58x",
                            // beyond what a time point holds (nanoseconds in 64 bits)
                            "9999-12-31 23:59:59", "2263-01-01 00:00:00", "0001-01-01 00:00:00"}) {
        EXPECT_FALSE(Clock::Parse(bad).has_value()) << bad;
    }
}
