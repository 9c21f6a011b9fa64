// The current error belongs to the thread whose trap set it.  Built also
// under ThreadSanitizer (rt_tsan_tests), where sharing it is a reported race.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "rt/error.h"

namespace {

// One trap that fails with `number`; answers what the thread's current
// error then says.
rt::ErrObject trapOnce(int32_t number) {
    rt::resume([&] { rt::raise(number); });
    return rt::Err();
}

TEST(CurrentErrorPerThread, EachThreadReadsWhatItsOwnTrapSet) {
    std::promise<void> firstTrapped, secondTrapped;
    rt::ErrObject firstAfter, secondAfter;

    std::thread first([&] {
        trapOnce(53);
        firstTrapped.set_value();
        secondTrapped.get_future().wait();  // the other thread traps meanwhile
        firstAfter = rt::Err();
    });
    std::thread second([&] {
        firstTrapped.get_future().wait();
        secondAfter = trapOnce(76);
        secondTrapped.set_value();
    });
    first.join();
    second.join();

    EXPECT_EQ(firstAfter.Number, 53);
    EXPECT_EQ(firstAfter.Description, u"File not found");
    EXPECT_EQ(secondAfter.Number, 76);
    EXPECT_EQ(secondAfter.Description, u"Path not found");
}

TEST(CurrentErrorPerThread, AThreadStartsWithNoErrorAndClearsOnlyItsOwn) {
    trapOnce(61);
    rt::ErrObject seen;
    std::thread other([&] {
        seen = rt::Err();
        trapOnce(70);
        rt::Err().Clear();
    });
    other.join();
    EXPECT_EQ(seen.Number, 0);
    EXPECT_EQ(rt::Err().Number, 61);
    EXPECT_EQ(rt::Err().Description, u"Disk full");
    rt::Err().Clear();
}

TEST(CurrentErrorPerThread, TrapsRunningAtOnceKeepTheirOwnErrors) {
    constexpr int kRounds = 2000;
    const int32_t numbers[] = {53, 76, 61, 70};
    std::vector<int> wrong(std::size(numbers), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < std::size(numbers); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                const rt::ErrObject e = trapOnce(numbers[t]);
                if (e.Number != numbers[t] || e.Description != rt::standardDescription(numbers[t])) ++wrong[t];
                rt::trapLeave(0, [] { return 1; });  // a trap that succeeds keeps the error
                if (rt::Err().Number != numbers[t]) ++wrong[t];
            }
        });
    for (std::thread& t : threads) t.join();
    for (size_t t = 0; t < std::size(numbers); ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
