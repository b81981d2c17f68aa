/*
 * Keeps completed indexes in order, with a recorded capacity separate from the vector's own and a
 * count of unsaved items at the tail. Add lengthens that tail, UnsavedWins copies it and MarkSaved
 * shortens it from its older end.
 */
#include "modes/golden_index_list.h"

#include <algorithm>
#include <climits>

namespace {
constexpr int kFirstCapacity = 4;
}

GoldenIndexList::GoldenIndexList(std::vector<int> items, int capacity, int version)
    : items_(std::move(items)),
      capacity_(std::max(capacity, static_cast<int>(items_.size()))),
      version_(version) {}

void GoldenIndexList::Add(int index) {
    if (Count() == capacity_)
        capacity_ = capacity_ == 0 ? kFirstCapacity : capacity_ > INT_MAX / 2 ? INT_MAX : capacity_ * 2;
    items_.push_back(index);
    // A file may claim any count; the next win must not overflow it.
    if (version_ < INT_MAX) ++version_;
    ++unsaved_;
}

bool GoldenIndexList::Contains(int index) const {
    return std::find(items_.begin(), items_.end(), index) != items_.end();
}

std::vector<int> GoldenIndexList::UnsavedWins() const {
    return std::vector<int>(items_.end() - unsaved_, items_.end());
}

// With three unsaved and a count of 2, the newest stays unsaved. Stopping at 0 keeps the start of
// UnsavedWins' range within the list.
void GoldenIndexList::MarkSaved(int count) { unsaved_ = std::max(0, unsaved_ - count); }
