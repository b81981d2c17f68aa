// Match codes: every seed and side comes back from its code, typed loosely, and a code with any
// one character mistyped is refused instead of playing some other match.
#include "modes/match_code.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The 32 symbols a code may use: digits and capitals without I, L, O and U. Each can carry 5 bits,
// so 8 characters have room for 40, and a 32-bit seed with a 3-bit side needs 35.
const char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

TEST(MatchCodeTest, EverySeedAndSideRoundTrips) {
    // The values sit at the edges: zero, both sides of the sign bit and the top of the range,
    // where a signed conversion or a lost bit would show.
    const unsigned seeds[] = {0u, 1u, 2u, 40u, 123456789u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    for (unsigned seed : seeds)
        for (int side = 0; side < 8; ++side) {
            MatchCode code{seed, side};
            const std::string text = code.Text();
            SCOPED_TRACE(text);
            // Eight symbols plus the dash at index 4.
            ASSERT_EQ(text.size(), 9u);
            EXPECT_EQ(text[4], '-');
            std::string error;
            std::optional<MatchCode> back = MatchCode::Parse(text, error);
            // Must stop the test on failure, because `back` is dereferenced next.
            ASSERT_TRUE(back) << error;
            EXPECT_EQ(back->seed, seed);
            EXPECT_EQ(back->side, side);
        }
    // Neighbouring seeds do not give look-alike codes.
    EXPECT_NE((MatchCode{1, 0}.Text().substr(0, 4)), (MatchCode{2, 0}.Text().substr(0, 4)));
}

TEST(MatchCodeTest, LooseTypingReadsTheSameCode) {
    const MatchCode code{987654321u, 5};
    std::string text = code.Text();
    std::string loose;
    for (char c : text) {
        if (c == '-') continue;
        // Turns capitals into lower case, and the next line adds a space after every character,
        // the last one included. With the dash dropped, the parser has to ignore both spacing and
        // grouping.
        loose += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        loose += ' ';
    }
    // The letters people type for the digits they look like.
    for (char& c : loose) {
        if (c == '0') c = 'o';
        else if (c == '1') c = 'l';
    }
    std::string error;
    std::optional<MatchCode> back = MatchCode::Parse(loose, error);
    ASSERT_TRUE(back) << error << " for " << loose;
    EXPECT_EQ(*back, code);
}

TEST(MatchCodeTest, AnySingleMistypedCharacterIsRefused) {
    for (unsigned seed : {7u, 31337u, 4000000000u}) {
        // The remainder keeps the side within 0 to 7. For seed 31337 it is 1.
        const std::string good = MatchCode{seed, static_cast<int>(seed % 8)}.Text();
        for (std::size_t i = 0; i < good.size(); ++i) {
            if (good[i] == '-') continue;
            // Tries the 31 other symbols at each of the 8 positions, 248 wrong codes for each
            // seed.
            for (const char* c = kAlphabet; *c; ++c) {
                if (*c == good[i]) continue;
                std::string typo = good;
                typo[i] = *c;
                std::string error;
                EXPECT_FALSE(MatchCode::Parse(typo, error)) << typo << " from " << good;
                // The wording matters: these codes have a valid shape, so they must be refused as
                // mistyped and not for their length or a bad symbol.
                EXPECT_NE(error.find("mistyped"), std::string::npos) << error;
            }
        }
    }
}

TEST(MatchCodeTest, MalformedCodesSayWhatIsWrong) {
    // `why` is only a part of the expected message. The first three rows hold 0, 7 and 9
    // characters, as the dash is not counted. The last two have 8 good places but contain a symbol
    // the parser does not accept, and the message must quote it.
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "8 characters"},
        {"K3M9-2XQ", "8 characters"},
        {"K3M9-2XQ7A", "8 characters"},
        {"K3M9-2XU7", "'U'"},
        {"K3M9_2XQ7", "'_'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MatchCode::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
    }
}

}  // namespace
