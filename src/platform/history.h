#pragma once
// The recent end of a record that would otherwise grow for the whole run (the log, the sounds
// played, the ad calls): at most `capacity` entries, the oldest dropped first.
#include <cstddef>
#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class RecentHistory {
public:
    using value_type = T;
    using const_iterator = typename std::deque<T>::const_iterator;
    using iterator = const_iterator;
    static constexpr std::size_t kDefaultCapacity = 1024;

    explicit RecentHistory(std::size_t capacity = kDefaultCapacity) : capacity_(capacity > 0 ? capacity : 1) {}

    void push_back(T entry) {
        if (entries_.size() == capacity_) entries_.pop_front();
        entries_.push_back(std::move(entry));
        ++total_;
    }
    std::size_t capacity() const { return capacity_; }
    void SetCapacity(std::size_t capacity) {
        capacity_ = capacity > 0 ? capacity : 1;
        while (entries_.size() > capacity_) entries_.pop_front();
    }

    // The entries kept, oldest first.
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const T& operator[](std::size_t i) const { return entries_[i]; }
    const T& front() const { return entries_.front(); }
    const T& back() const { return entries_.back(); }

    // Entries ever recorded, kept or dropped: a mark to read what came after it with Since.
    std::size_t total() const { return total_; }
    // The kept entries recorded after `mark`, an earlier total().
    std::vector<T> Since(std::size_t mark) const {
        std::size_t dropped = total_ - entries_.size();
        std::size_t first = mark > dropped ? mark - dropped : 0;
        if (first > entries_.size()) first = entries_.size();
        return std::vector<T>(entries_.begin() + static_cast<long>(first), entries_.end());
    }

    friend bool operator==(const RecentHistory& a, const std::vector<T>& b) {
        return a.entries_.size() == b.size() && std::equal(b.begin(), b.end(), a.entries_.begin());
    }

private:
    std::deque<T> entries_;
    std::size_t capacity_;
    std::size_t total_ = 0;
};

}  // namespace engine
