#pragma once
// The rounding rules written out on the printed decimal text, as the reference of the fast
// rounding: the value is printed with 15 significant digits ("%.14e"), those digits are
// rounded to the wanted decimals (halves away from zero, or to even) or cut after them, and the
// rounded text is read back. Also the values that find where a binary shortcut would differ: ties, their
// neighbours a few units in the last place away, short decimal texts and wide random values.
// Shared by the identity test and the long run of the benchmark build.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace rounding_oracle {

inline double RoundOnText(double value, int n, bool bankers) {
    if (!std::isfinite(value) || value == 0) return value == 0 ? 0.0 : value;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const bool negative = buf[0] == '-';
    std::string digits;
    const char* p = buf + (negative ? 1 : 0);
    for (; *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    const int exp = std::atoi(p + 1);
    const int keep = exp + 1 + n;  // digits before the cut
    std::string m;
    if (keep >= static_cast<int>(digits.size())) {
        m = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
    } else if (keep >= 0) {
        m = digits.substr(0, static_cast<std::size_t>(keep));
        const char first = digits[static_cast<std::size_t>(keep)];
        const bool rest = digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != std::string::npos;
        bool up = first > '5' || (first == '5' && (rest || !bankers));
        if (first == '5' && !rest && bankers) up = !m.empty() && (m.back() - '0') % 2 == 1;
        if (up) {
            int i = static_cast<int>(m.size()) - 1;
            while (i >= 0 && m[static_cast<std::size_t>(i)] == '9') m[static_cast<std::size_t>(i--)] = '0';
            if (i < 0) m.insert(m.begin(), '1');
            else ++m[static_cast<std::size_t>(i)];
        }
    }
    if (m.find_first_not_of('0') == std::string::npos) return 0.0;
    return std::strtod(((negative ? "-" : "") + m + "e-" + std::to_string(n)).c_str(), nullptr);
}

inline double TruncateOnText(double value, int n) {
    if (!std::isfinite(value) || value == 0) return value == 0 ? 0.0 : value;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const bool negative = buf[0] == '-';
    std::string digits;
    const char* p = buf + (negative ? 1 : 0);
    for (; *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    const int keep = std::atoi(p + 1) + 1 + n;
    if (keep <= 0) return 0.0;
    std::string m = keep >= static_cast<int>(digits.size())
                        ? digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0')
                        : digits.substr(0, static_cast<std::size_t>(keep));
    if (m.find_first_not_of('0') == std::string::npos) return 0.0;
    return std::strtod(((negative ? "-" : "") + m + "e-" + std::to_string(n)).c_str(), nullptr);
}

// The value of the 15-digit text of a number.
inline double FifteenDigits(double value) {
    if (!std::isfinite(value)) return value;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const double r = std::strtod(buf, nullptr);
    return r == 0 ? 0.0 : r;
}

inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Values for rounding to n decimals, in turn: a decimal tie at the n+1st decimal, the same tie
// moved a few units in the last place, a short decimal text (or one moved likewise), a scaled
// random mantissa, and any
// finite double; every second one negative.
class Values {
public:
    Values(std::uint64_t seed, int n) : rng_(seed), n_(n) {}
    double Next() {
        const int kind = static_cast<int>(count_++ % 10);
        double v = 0;
        switch (kind / 2) {
        case 0:
        case 1: {
            const double tie = Tie();
            v = kind < 2 ? tie : Nudge(tie, static_cast<int>(rng_() % 9) - 4);
            break;
        }
        case 2: {
            // A text with 0 to 15 decimals and up to 16 significant digits.
            const int decimals = static_cast<int>(rng_() % 16);
            const int intDigits = static_cast<int>(rng_() % 8);
            std::string t = Digits(intDigits) + "." + Digits(decimals);
            if (t == ".") t = "0";
            v = std::strtod(t.c_str(), nullptr);
            // Every second one a few units in the last place off: the edges of truncation.
            if (kind == 5) v = Nudge(v, static_cast<int>(rng_() % 9) - 4);
            break;
        }
        case 3: {
            // Magnitudes around 10^-n .. 10^(16-n), where the scaled value is 1 .. 10^16.
            const double e = std::uniform_real_distribution<double>(-2.0, 17.0)(rng_) - n_;
            v = std::pow(10.0, e) * std::uniform_real_distribution<double>(1.0, 10.0)(rng_);
            break;
        }
        default: {
            std::uint64_t bits = rng_();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v)) v = 1.5;
            break;
        }
        }
        return count_ % 2 ? -v : v;
    }

private:
    std::string Digits(int k) {
        std::string s;
        for (int i = 0; i < k; ++i) s.push_back(static_cast<char>('0' + rng_() % 10));
        return s;
    }
    // The double nearest to M.5 * 10^-n for a whole M of 1 to 15 digits.
    double Tie() {
        const int len = 1 + static_cast<int>(rng_() % 15);
        std::string t = Digits(len) + "5e-" + std::to_string(n_ + 1);
        return std::strtod(t.c_str(), nullptr);
    }
    static double Nudge(double v, int ulps) {
        for (; ulps > 0; --ulps) v = std::nextafter(v, INFINITY);
        for (; ulps < 0; ++ulps) v = std::nextafter(v, -INFINITY);
        return v;
    }

    std::mt19937_64 rng_;
    int n_;
    std::uint64_t count_ = 0;
};

}  // namespace rounding_oracle
