#pragma once
// The one seedable random source; a seed reproduces a whole headless run.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void Seed(std::uint64_t seed) { gen_.seed(seed); }
    // Uniform integer in [a, b); returns a when b <= a.
    int Range(int a, int b) {
        if (b <= a) return a;
        std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(a + static_cast<std::int64_t>(Next() % span));
    }
    // Uniform float in [a, b].
    float Range(float a, float b) { return a + (b - a) * Value(); }
    // Uniform float in [0, 1].
    float Value() { return static_cast<float>(static_cast<double>(Next() >> 11) / 9007199254740991.0); }

private:
    std::uint64_t Next() { return gen_(); }
    std::mt19937_64 gen_;
};

}  // namespace engine
