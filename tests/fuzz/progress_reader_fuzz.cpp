// Fuzz target: the reader of "challenges.cricket". Whatever it is given it must return a list
// or a fault without crashing, and a list it accepts must write back as a file of the same length
// that reads as the same list (unused slots are written as zeros, whatever they held).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "modes/challenge_db.h"
#include "modes/progress_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string fault;
    std::optional<GoldenIndexList> list = progress_format::Read(bytes, fault);
    if (!list) {
        if (fault.empty()) std::abort();
        return 0;
    }
    if (list->capacity() < list->Count()) std::abort();
    for (int index : list->items())
        if (!ChallengeDb::IsIndex(index)) std::abort();
    const std::string written = progress_format::Write(*list);
    if (written.size() != bytes.size()) std::abort();
    std::optional<GoldenIndexList> again = progress_format::Read(written, fault);
    if (!again || again->items() != list->items() || again->capacity() != list->capacity() ||
        again->version() != list->version())
        std::abort();
    return 0;
}
