#pragma once
// The list of completed challenge indexes as the progress file stores it: the items, the
// capacity of the backing array and the count of modifications. std::vector grows differently,
// and the file records the capacity, so the list keeps its own.
#include <vector>

class GoldenIndexList {
public:
    GoldenIndexList() = default;
    // A list as read from storage; `capacity` is at least the number of items.
    GoldenIndexList(std::vector<int> items, int capacity, int version);

    // Appends at the end; a full backing array grows to 4, then doubles.
    void Add(int index);
    // Room for `count` items in memory, so appends up to it allocate nothing; what the file
    // records as the capacity is unchanged.
    void Reserve(int count) { items_.reserve(static_cast<std::size_t>(count)); }
    bool Contains(int index) const;
    int Count() const { return static_cast<int>(items_.size()); }
    int operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
    const std::vector<int>& items() const { return items_; }
    int capacity() const { return capacity_; }
    // Modifications since the list was created empty.
    int version() const { return version_; }

private:
    std::vector<int> items_;
    int capacity_ = 0;
    int version_ = 0;
};
