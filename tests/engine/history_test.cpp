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

TEST(RecentHistoryTest, PreparedSlotsAreFilledInPlaceAndTheirStorageIsReusedInTurn) {
    RecentHistory<std::string> h(3);
    h.Preallocate([](std::string& slot) { slot.reserve(40); });
    EXPECT_TRUE(h.empty());
    EXPECT_EQ(h.end() - h.begin(), 0);
    std::vector<const char*> storage;
    for (int i = 1; i <= 7; ++i) {
        std::string& slot = h.PushSlot();
        EXPECT_GE(slot.capacity(), 40u) << i;
        slot.assign(30, static_cast<char>('a' + i));
        storage.push_back(slot.data());
        if (i == 2) {
            // Only what was written counts, not the slots made ahead.
            EXPECT_EQ(h, (std::vector<std::string>{std::string(30, 'b'), std::string(30, 'c')}));
            EXPECT_EQ(h.back(), std::string(30, 'c'));
        }
    }
    // Three buffers, made up front, taken in turn.
    EXPECT_NE(storage[0], storage[1]);
    EXPECT_NE(storage[1], storage[2]);
    for (size_t i = 3; i < storage.size(); ++i) EXPECT_EQ(storage[i], storage[i - 3]) << i;
    EXPECT_EQ(h,
              (std::vector<std::string>{std::string(30, 'f'), std::string(30, 'g'), std::string(30, 'h')}));
    EXPECT_EQ(h.total(), 7u);
    EXPECT_EQ(h.Since(5), (std::vector<std::string>{std::string(30, 'g'), std::string(30, 'h')}));
}

}  // namespace
