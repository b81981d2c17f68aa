#pragma once
// The bytes of "challenges.cricket": one .NET binary-serialization stream whose single root
// object is a List<int> of completed challenge indexes.
#include <optional>
#include <string>
#include <string_view>

#include "modes/golden_index_list.h"

namespace progress_format {

// The stream for `list`: 205 bytes plus 4 per slot of its capacity.
std::string Write(const GoldenIndexList& list);

// What a file held: the list, and for a damaged file what is wrong with it ("" for a sound one).
struct Loaded {
    GoldenIndexList list;
    std::string fault;
};

// Reads the stream. From a damaged one the list keeps the indexes that could be read whole and
// are the catalogue's, in their order; a header, an array record or an item count that cannot be
// trusted leaves it empty.
Loaded Load(std::string_view bytes);

// The list in `bytes`, or nothing with `fault` saying what is wrong. Accepts only the shape that
// Write produces, with any array length of at least the item count and any modification count;
// every index must be one of the catalogue's.
std::optional<GoldenIndexList> Read(std::string_view bytes, std::string& fault);

}  // namespace progress_format
