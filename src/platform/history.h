#pragma once
// The recent end of a record that would otherwise grow for the whole run (the log, the sounds
// played, the ad calls): at most `capacity` entries, the oldest dropped first.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class RecentHistory {
public:
    using value_type = T;
    static constexpr std::size_t kDefaultCapacity = 1024;

    // Walks the kept entries oldest first.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return (*history_)[index_]; }
        pointer operator->() const { return &(*history_)[index_]; }
        reference operator[](difference_type n) const { return (*history_)[Offset(n)]; }
        const_iterator& operator++() { ++index_; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++index_; return old; }
        const_iterator& operator--() { --index_; return *this; }
        const_iterator operator--(int) { const_iterator old = *this; --index_; return old; }
        const_iterator& operator+=(difference_type n) { index_ = Offset(n); return *this; }
        const_iterator& operator-=(difference_type n) { index_ = Offset(-n); return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.index_ != b.index_; }
        friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.index_ < b.index_; }
        friend bool operator>(const const_iterator& a, const const_iterator& b) { return a.index_ > b.index_; }
        friend bool operator<=(const const_iterator& a, const const_iterator& b) { return a.index_ <= b.index_; }
        friend bool operator>=(const const_iterator& a, const const_iterator& b) { return a.index_ >= b.index_; }

    private:
        friend class RecentHistory;
        const_iterator(const RecentHistory* history, std::size_t index) : history_(history), index_(index) {}
        std::size_t Offset(difference_type n) const {
            return static_cast<std::size_t>(static_cast<difference_type>(index_) + n);
        }
        const RecentHistory* history_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;

    explicit RecentHistory(std::size_t capacity = kDefaultCapacity) : capacity_(capacity > 0 ? capacity : 1) {}

    // Once full, the newest entry takes the oldest one's place: no allocation in steady use.
    void push_back(T entry) { PushSlot() = std::move(entry); }
    // push_back for an entry filled in place: a slot made by Preallocate while the history fills,
    // then the oldest entry, so strings in it keep their storage.
    T& PushSlot() {
        ++total_;
        if (size_ < capacity_) {
            if (size_ == ring_.size()) ring_.emplace_back();
            return ring_[size_++];
        }
        T& slot = ring_[head_];
        head_ = (head_ + 1) % size_;
        return slot;
    }
    // Makes every slot now, each readied by `prepare` (string storage reserved, say), so that
    // filling the history through PushSlot allocates nothing either, and no slot ever moves.
    template <class Prepare>
    void Preallocate(Prepare prepare) {
        ring_.reserve(capacity_);
        while (ring_.size() < capacity_) prepare(ring_.emplace_back());
    }
    std::size_t capacity() const { return capacity_; }
    // Keeps the newest entries that fit; slots made ahead are given up.
    void SetCapacity(std::size_t capacity) {
        std::vector<T> kept(begin() + static_cast<std::ptrdiff_t>(size() - std::min(size(), capacity > 0 ? capacity : 1)),
                            end());
        capacity_ = capacity > 0 ? capacity : 1;
        ring_ = std::move(kept);
        size_ = ring_.size();
        head_ = 0;
    }

    // The entries kept, oldest first.
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }
    const T& operator[](std::size_t i) const { return ring_[(head_ + i) % size_]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }

    // Entries ever recorded, kept or dropped: a mark to read what came after it with Since.
    std::size_t total() const { return total_; }
    // The kept entries recorded after `mark`, an earlier total().
    std::vector<T> Since(std::size_t mark) const {
        std::size_t dropped = total_ - size_;
        std::size_t first = mark > dropped ? mark - dropped : 0;
        if (first > size_) first = size_;
        return std::vector<T>(begin() + static_cast<std::ptrdiff_t>(first), end());
    }

    friend bool operator==(const RecentHistory& a, const std::vector<T>& b) {
        return a.size() == b.size() && std::equal(b.begin(), b.end(), a.begin());
    }

private:
    // Oldest entry at head_ once the ring is full; in push order before that. Slots past size_
    // are made ahead and not yet used.
    std::vector<T> ring_;
    std::size_t size_ = 0;
    std::size_t head_ = 0;
    std::size_t capacity_;
    std::size_t total_ = 0;
};

}  // namespace engine
