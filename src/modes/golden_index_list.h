#pragma once
// The list of completed challenge indexes as the progress file stores it: the items, the
// capacity of the backing array and the count of modifications. std::vector grows differently,
// and the file records the capacity, so the list keeps its own. It also knows how many of its
// last items are wins not yet known to be on disk.
#include <vector>

class GoldenIndexList {
public:
    GoldenIndexList() = default;
    // A list as read from storage; `capacity` is at least the number of items.
    GoldenIndexList(std::vector<int> items, int capacity, int version);

    // Appends at the end, as not saved yet; a full backing array grows to 4, then doubles. The
    // modification count stops at the largest int rather than wrapping round, and so does the
    // capacity.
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
    // The items appended since the list was read from storage that are not known to be on disk,
    // oldest first: always the end of the list.
    std::vector<int> UnsavedWins() const;
    bool HasUnsavedWins() const { return unsaved_ > 0; }
    // The oldest `count` unsaved items have reached the disk.
    void MarkSaved(int count);

private:
    std::vector<int> items_;
    int capacity_ = 0;
    int version_ = 0;
    int unsaved_ = 0;
};
