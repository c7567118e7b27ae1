/*
 * Checks ExpandDateMask and LocalMomentOf against tables of cases. ExpandDateMask puts the
 * zero-padded fields of a LocalMoment in place of each %-token of a mask. It ignores letter case,
 * copies a percent sign that starts no token, and gives empty text for nullopt or for a moment
 * outside 1970 to 9999 or with a field out of range. LocalMomentOf turns seconds since the epoch
 * into local time under the zone the fixture sets. Each of its results is checked by expanding it,
 * so one expected string covers both the value and nullopt.
 */
#include "files/date_mask.h"

#include <gtest/gtest.h>

#include "scoped_time_zone.h"

#include <time.h>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Fields run year, month, day, hour, minute, second; June has one-digit fields to show the
// padding, March an hour past noon to show the 24-hour clock.
constexpr LocalMoment kJune2023{2023, 6, 1, 8, 4, 5};
constexpr LocalMoment kMarch2025{2025, 3, 3, 19, 5, 9};
constexpr const char* kLogMask = "Liste_%yyyy-%mm-%dd_%hh-%ii-%ss.csv";

// A nullopt moment fits the same table and expects empty text.
struct MaskCase {
    const char* mask;
    std::optional<LocalMoment> moment;
    const char* expected;
};

TEST(ExpandDateMaskTest, ReplacesTokens) {
    const MaskCase cases[] = {
        // The log's own name, 24-hour clock.
        {kLogMask, kJune2023, "Liste_2023-06-01_08-04-05.csv"},
        {kLogMask, kMarch2025, "Liste_2025-03-03_19-05-09.csv"},
        // Letter case is ignored in every token.
        {"%YYYY|%MM|%DD|%HH|%II|%SS", kMarch2025, "2025|03|03|19|05|09"},
        {"%Yyyy|%Mm|%dD|%hH|%Ii|%sS", kMarch2025, "2025|03|03|19|05|09"},
        // Two-digit year; "%yyyy" is tried before "%yy".
        {"%yy", kJune2023, "23"},
        {"%yyy", kJune2023, "23y"},
        {"%yyyyy", kJune2023, "2023y"},
        {"%yy", LocalMoment{2007, 1, 1, 0, 0, 0}, "07"},
        {"%yy", LocalMoment{2000, 1, 1, 0, 0, 0}, "00"},
        // Zero padding at both ends of each two-digit range.
        {"%mm %dd %hh %ii %ss", LocalMoment{1970, 1, 1, 0, 0, 0}, "01 01 00 00 00"},
        {"%mm %dd %hh %ii %ss", LocalMoment{9999, 12, 31, 23, 59, 59}, "12 31 23 59 59"},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(ExpandDateMask(c.mask, c.moment), c.expected);
    }
}

// "%%yyyy" gives "%2023": the first percent starts no token and is copied, and the second starts
// "%yyyy"; a lone "%y" or "%m" is too short for any token.
TEST(ExpandDateMaskTest, CopiesPercentThatStartsNoToken) {
    const MaskCase cases[] = {
        {"log%", kJune2023, "log%"},
        {"%", kJune2023, "%"},
        {"%x", kJune2023, "%x"},
        {"%y", kJune2023, "%y"},
        {"%y-%m", kJune2023, "%y-%m"},
        {"%%yyyy", kJune2023, "%2023"},
        {"%%%", kJune2023, "%%%"},
        {"100% %ss", kJune2023, "100% 05"},
        {"plain.csv", kJune2023, "plain.csv"},
        {"", kJune2023, ""},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(ExpandDateMask(c.mask, c.moment), c.expected);
    }
}

// The span runs from 1970-01-01 00:00:00 to 9999-12-31 23:59:59, both ends included; a month of
// 13, an hour of 24 or a minute of -1 falls outside it too.
TEST(ExpandDateMaskTest, GivesEmptyTextOutsideTheSpan) {
    const MaskCase cases[] = {
        {kLogMask, std::nullopt, ""},
        {"plain.csv", std::nullopt, ""},
        {kLogMask, LocalMoment{1969, 12, 31, 23, 59, 59}, ""},
        {kLogMask, LocalMoment{1970, 1, 1, 0, 0, 0}, "Liste_1970-01-01_00-00-00.csv"},
        {kLogMask, LocalMoment{9999, 12, 31, 23, 59, 59}, "Liste_9999-12-31_23-59-59.csv"},
        {kLogMask, LocalMoment{10000, 1, 1, 0, 0, 0}, ""},
        {kLogMask, LocalMoment{2023, 13, 1, 0, 0, 0}, ""},
        {kLogMask, LocalMoment{2023, 6, 1, 24, 0, 0}, ""},
        {kLogMask, LocalMoment{2023, 6, 1, 8, -1, 0}, ""},
    };
    for (const MaskCase& c : cases) {
        // Most rows share one mask, so the year names the failing row.
        SCOPED_TRACE(c.moment ? std::to_string(c.moment->year) : "nullopt");
        EXPECT_EQ(ExpandDateMask(c.mask, c.moment), c.expected);
    }
}

// zone_ puts each test in UTC; UseZone switches the zone for the rows that follow.
class LocalMomentTest : public ::testing::Test {
  protected:
    static void UseZone(const char* zone) { ScopedTimeZone::Use(zone); }

  private:
    ScopedTimeZone zone_{"UTC"};
};

struct MomentCase {
    const char* zone;
    std::int64_t seconds;
    const char* expected;  // ExpandDateMask of the moment; "" for nullopt
};

// Zones follow the POSIX TZ rule that local time is UTC minus the offset, so under "UTC+1" 3600
// seconds is local 1970-01-01 00:00:00 and 3599 falls on 1969-12-31, outside the span. The
// year-9999 rows depend on kLocalTimeReachesYear9999.
TEST_F(LocalMomentTest, ConvertsWithinTheSpanOnly) {
    const MomentCase cases[] = {
        // Lower bound, in UTC and where local time is off UTC.
        {"UTC", -1, ""},
        {"UTC", 0, "1970-01-01 00:00:00"},
        {"UTC+1", 3599, ""},
        {"UTC+1", 3600, "1970-01-01 00:00:00"},
        {"UTC-2", 0, "1970-01-01 02:00:00"},
        // The 32-bit limit is no limit here.
        {"UTC", 2147483647, "2038-01-19 03:14:07"},
        {"UTC", 2147483648, "2038-01-19 03:14:08"},
        {"UTC", 4102444800, "2100-01-01 00:00:00"},
        // Upper bound: the last second a four-digit year can name.
        {"UTC", 253402300799, kLocalTimeReachesYear9999 ? "9999-12-31 23:59:59" : ""},
        {"UTC", 253402300800, ""},
        {"UTC-1", 253402297199, kLocalTimeReachesYear9999 ? "9999-12-31 23:59:59" : ""},
        {"UTC-1", 253402297200, ""},
        {"UTC", -86400LL * 365 * 100, ""},
        {"UTC", INT64_MAX, ""},
        {"UTC", INT64_MIN, ""},
    };
    for (const MomentCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.seconds));
        UseZone(c.zone);
        const std::optional<LocalMoment> moment = LocalMomentOf(c.seconds);
        // A moment is expected exactly when the expected text is non-empty, since "" stands for
        // nullopt.
        EXPECT_EQ(moment.has_value(), c.expected[0] != '\0');
        EXPECT_EQ(ExpandDateMask("%yyyy-%mm-%dd %hh:%ii:%ss", moment), c.expected);
    }
}

}  // namespace
