/*
 * Appends challenge indexes and tracks a recorded capacity apart from the vector's own.
 */
#include "modes/golden_index_list.h"

#include <algorithm>

namespace {
constexpr int kFirstCapacity = 4;
}

// Raises a capacity smaller than the item count, because Add detects a full array by equality.
GoldenIndexList::GoldenIndexList(std::vector<int> items, int capacity, int version)
    : items_(std::move(items)),
      capacity_(std::max(capacity, static_cast<int>(items_.size()))),
      version_(version) {}

void GoldenIndexList::Add(int index) {
    if (Count() == capacity_) capacity_ = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
    items_.push_back(index);
    ++version_;
}

bool GoldenIndexList::Contains(int index) const {
    return std::find(items_.begin(), items_.end(), index) != items_.end();
}
