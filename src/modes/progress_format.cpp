/*
 * Turns a list of challenge indexes into a byte stream and back. Writing emits a fixed preamble,
 * then the count, version, array record and end marker. Loading walks the same order with a
 * bounds-checked cursor, comparing the preamble byte for byte, and keeps what it can of a damaged
 * stream along with the first fault found. The strict read runs the same load and turns any fault
 * into no list at all.
 */
#include "modes/progress_format.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "modes/challenge_db.h"

namespace progress_format {

namespace {

// Record types and type codes of the format.
constexpr std::uint8_t kSerializedStreamHeader = 0;
constexpr std::uint8_t kSystemClassWithMembersAndTypes = 4;
constexpr std::uint8_t kMemberReference = 9;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kArraySinglePrimitive = 15;
constexpr std::uint8_t kBinaryTypePrimitive = 0;
constexpr std::uint8_t kBinaryTypePrimitiveArray = 7;
constexpr std::uint8_t kPrimitiveInt32 = 8;

constexpr std::int32_t kListId = 1;
constexpr std::int32_t kItemsId = 2;
const char* const kListClass =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

void PutInt(std::string& out, std::int32_t v) {
    // Shifted as unsigned, low byte first: 258 goes out as 02 01 00 00, whatever the machine's own
    // byte order.
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

void PutByte(std::string& out, std::uint8_t b) { out.push_back(static_cast<char>(b)); }

// A length-prefixed string; every name here is shorter than 128 bytes, so the length is one byte.
void PutString(std::string& out, const std::string& s) {
    PutByte(out, static_cast<std::uint8_t>(s.size()));
    out += s;
}

// Everything before `_size`: the same for every list this game writes.
std::string Preamble() {
    std::string out;
    PutByte(out, kSerializedStreamHeader);
    PutInt(out, kListId);  // root object
    PutInt(out, -1);       // header id
    PutInt(out, 1);        // major version
    PutInt(out, 0);        // minor version
    PutByte(out, kSystemClassWithMembersAndTypes);
    PutInt(out, kListId);
    PutString(out, kListClass);
    PutInt(out, 3);
    PutString(out, "_items");
    PutString(out, "_size");
    PutString(out, "_version");
    PutByte(out, kBinaryTypePrimitiveArray);
    PutByte(out, kBinaryTypePrimitive);
    PutByte(out, kBinaryTypePrimitive);
    for (int i = 0; i < 3; ++i) PutByte(out, kPrimitiveInt32);
    // The array is not inline: this refers to it by id, and its record follows after the count and
    // version.
    PutByte(out, kMemberReference);
    PutInt(out, kItemsId);
    return out;
}

const std::string& FixedPreamble() {
    // Built once, on first use. Writer and loader share it, so a change to the preamble makes
    // files already written unreadable.
    static const std::string preamble = Preamble();
    return preamble;
}

// A cursor over bytes it does not own. A failed read leaves the position alone, and the position
// never passes the end, so left() cannot wrap.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::size_t left() const { return bytes_.size() - pos_; }
    bool Byte(std::uint8_t& out) {
        if (left() < 1) return false;
        out = static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }
    bool Int(std::int32_t& out) {
        if (left() < 4) return false;
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 4;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    bool Skip(std::string_view expected) {
        // Near the end substr gives a shorter piece, which compares unequal, so a short input
        // fails here without reading past it.
        if (bytes_.substr(pos_, expected.size()) != expected) return false;
        pos_ += expected.size();
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string Write(const GoldenIndexList& list) {
    std::string out = FixedPreamble();
    PutInt(out, list.Count());
    PutInt(out, list.version());
    PutByte(out, kArraySinglePrimitive);
    PutInt(out, kItemsId);
    PutInt(out, list.capacity());
    PutByte(out, kPrimitiveInt32);
    for (int index : list.items()) PutInt(out, index);
    // Unused slots are written as zeros so the array has its full capacity: 3 items in a capacity
    // of 4 add one zero.
    for (int i = list.Count(); i < list.capacity(); ++i) PutInt(out, 0);
    PutByte(out, kMessageEnd);
    return out;
}

Loaded Load(std::string_view bytes) {
    Loaded out;
    auto damaged = [&](std::string fault) {
        out.fault = std::move(fault);
        return out;
    };
    Reader in(bytes);
    // A proper prefix of the preamble, empty input included, is reported as cut short rather than
    // as something else's data.
    if (bytes.size() < FixedPreamble().size() && FixedPreamble().compare(0, bytes.size(), bytes) == 0)
        return damaged("it ends early");
    if (!in.Skip(FixedPreamble())) return damaged("it does not hold a list of challenge indexes");
    std::int32_t size = 0, version = 0, id = 0, length = 0;
    std::uint8_t record = 0, type = 0;
    if (!in.Int(size) || !in.Int(version) || !in.Byte(record) || !in.Int(id)) return damaged("it ends early");
    if (record != kArraySinglePrimitive || id != kItemsId) return damaged("its item array is missing");
    if (!in.Int(length) || !in.Byte(type)) return damaged("it ends early");
    if (type != kPrimitiveInt32) return damaged("its item array does not hold 32-bit integers");
    // A count that does not fit its array says nothing about which slots are wins.
    if (size < 0 || size > length)
        return damaged("its item count " + std::to_string(size) + " does not fit an array of " +
                       std::to_string(length));
    // The length is checked against the bytes present before anything is allocated for it; the
    // whole values that are there are still read.
    const bool complete = static_cast<std::uint64_t>(length) * 4 <= in.left();
    if (!complete) out.fault = "its item array claims " + std::to_string(length) + " slots";
    // With 10 bytes left of a longer array, two whole values are read and the odd two bytes are
    // dropped.
    const std::int32_t present = complete ? length : static_cast<std::int32_t>(in.left() / 4);
    std::vector<int> items;
    // Bounded by the values present, so a huge claimed count cannot cause a huge allocation.
    items.reserve(static_cast<std::size_t>(std::min(size, present)));
    for (std::int32_t i = 0; i < present; ++i) {
        std::int32_t v = 0;
        in.Int(v);
        // Slots past the count are still read, to bring the cursor to the end marker, but their
        // values are not checked.
        if (i >= size) continue;
        if (!ChallengeDb::IsIndex(v)) {
            // Only the first fault is kept, and the loop goes on, so good indexes after a bad one
            // survive.
            if (out.fault.empty()) out.fault = "it holds " + std::to_string(v) + ", which is no challenge";
            continue;
        }
        items.push_back(v);
    }
    // The end is checked only while nothing else is wrong; after a short array no end marker could
    // be expected here.
    if (out.fault.empty()) {
        if (!in.Byte(record))
            out.fault = "it ends early";
        else if (record != kMessageEnd || in.left() != 0)
            out.fault = "it goes on past the end of the list";
    }
    // What a damaged file held is kept as a list this game would have written.
    const int capacity = complete ? length : 0;
    // Counted before the move below empties the vector.
    const int kept = static_cast<int>(items.size());
    // A damaged list's version is raised to at least its item count: 3 kept items with a stored
    // version of 1 give 3.
    out.list = GoldenIndexList(std::move(items), capacity, out.fault.empty() ? version : std::max(version, kept));
    return out;
}

std::optional<GoldenIndexList> Read(std::string_view bytes, std::string& fault) {
    Loaded loaded = Load(bytes);
    fault = loaded.fault;
    if (!fault.empty()) return std::nullopt;
    return std::move(loaded.list);
}

}  // namespace progress_format
