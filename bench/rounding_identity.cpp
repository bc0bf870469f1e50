// Compares RoundBySetting with the rule on the decimal text on 10^7 values (or the count given
// as the first argument) for each rounding type and digit count 0..15, on all cores; prints the
// counts and the first differences, and exits 1 when there is any.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "common/numbers.h"
#include "common/state.h"
#include "rounding_oracle.h"

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 10000000L;
    std::atomic<long> wrong{0}, done{0};
    std::atomic<int> next{0};
    auto work = [&] {
        for (int job; (job = next++) < 48;) {
            const int type = job / 16, n = job % 16;
            rounding_oracle::Values values(1000003ULL * static_cast<unsigned>(job + 1), n);
            long bad = 0;
            for (long i = 0; i < count; ++i) {
                const double v = values.Next();
                const double expected = type == 2 ? rounding_oracle::TruncateOnText(v, n)
                                                  : rounding_oracle::RoundOnText(v, n, type == 1);
                const double got = type == 2 ? Servis::TruncateDigits(v, n) : Servis::RoundDecimal(v, n, type == 1);
                if (!rounding_oracle::SameBits(got, expected) && ++bad <= 3)
                    std::printf("type %d digits %d: %a gives %a, the text rule %a\n", type, n, v, got, expected);
            }
            wrong += bad;
            done += count;
        }
    };
    std::vector<std::thread> threads;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < cores; ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    std::printf("%ld values (%ld per type and digit count), %ld differ\n", done.load(), count, wrong.load());
    return wrong == 0 ? 0 : 1;
}
