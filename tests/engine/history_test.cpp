// The bounded record behind the log, the sounds played and the ad calls: once full, each new
// entry replaces the oldest, and reading it still goes oldest first.
#include "platform/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(RecentHistoryTest, KeepsTheNewestEntriesInOrderAcrossManyWrapArounds) {
    RecentHistory<std::string> h(3);
    std::size_t mark = 0;
    for (int i = 1; i <= 11; ++i) {
        if (i == 10) mark = h.total();
        h.push_back(std::to_string(i));
    }
    EXPECT_EQ(h, (std::vector<std::string>{"9", "10", "11"}));
    EXPECT_EQ(h.front(), "9");
    EXPECT_EQ(h.back(), "11");
    EXPECT_EQ(h[1], "10");
    EXPECT_EQ(h.end() - h.begin(), 3);
    EXPECT_EQ(*(h.begin() + 2), "11");
    EXPECT_EQ(h.total(), 11u);
    EXPECT_EQ(h.Since(mark), (std::vector<std::string>{"10", "11"}));
    // A mark older than anything kept reads all that is kept.
    EXPECT_EQ(h.Since(0), (std::vector<std::string>{"9", "10", "11"}));

    // Shrinking keeps the newest; growing again lets it fill up before it drops anything.
    h.SetCapacity(2);
    EXPECT_EQ(h, (std::vector<std::string>{"10", "11"}));
    h.SetCapacity(4);
    h.push_back("12");
    h.push_back("13");
    h.push_back("14");
    EXPECT_EQ(h, (std::vector<std::string>{"11", "12", "13", "14"}));
}

TEST(RecentHistoryTest, EntriesFilledInPlaceKeepTheSameOrderAndReuseTheOldestStorage) {
    RecentHistory<std::string> h(3);
    for (int i = 1; i <= 7; ++i) {
        std::string& slot = h.PushSlot();
        // Once full, the slot handed back is the oldest entry, to be overwritten.
        if (i > 3) {
            EXPECT_EQ(slot, std::string(40, static_cast<char>('a' + (i - 4))));
        }
        slot.assign(40, static_cast<char>('a' + (i - 1)));
    }
    EXPECT_EQ(h, (std::vector<std::string>{std::string(40, 'e'), std::string(40, 'f'), std::string(40, 'g')}));
    EXPECT_EQ(h.total(), 7u);
}

}  // namespace
