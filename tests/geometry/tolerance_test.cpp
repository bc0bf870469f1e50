// The admissible discrepancy of an area: each formula of the setting, the elongation
// coefficient's part in the second, and the results that are no number.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/error.h"
#include "common/state.h"
#include "geometry/tolerance.h"

TEST(AreaTolerance, FormulaExamples) {
    auto& s = Servis::settings();
    struct Case {
        quint8 formula;
        double k;
        int digits;
        double expected;
    };
    // Formula 1 grows with the elongation, the same for k and 1/k: sqrt((k^2 + 1) / 2k) is 1.0408
    // for k = 1.5, 1.1180 for 2 and 0.5, 1.2910 for 3; formula 0 does not depend on it.
    for (const Case& c : {Case{0, 1, 0, 11}, Case{0, 1, 2, 11.07}, Case{1, 1, 0, 6}, Case{1, 1, 2, 6.32},
                          Case{1, 3, 2, 8.16}, Case{1, 3, 0, 8}, Case{1, 1.5, 2, 6.58}, Case{1, 2, 2, 7.07},
                          Case{1, 0.5, 2, 7.07}, Case{0, 3, 2, 11.07}, Case{2, 1, 2, 0}}) {
        s.bytSKPtav = c.formula;
        EXPECT_EQ(Zadachi::DopuskFormula(0.1, 1000, c.k, c.digits), c.expected) << int(c.formula) << " " << c.k;
        EXPECT_EQ(Zadachi::DopuskFormula(0.1, -1000, c.k, c.digits), c.expected);  // |P|
    }
    s.blnOkruglTAV_SKP = true;
    EXPECT_EQ(Zadachi::DopuskFormula(0.1, 1000, 1, 2), 1.0);  // formula 2: nothing, reported as 1
    s.bytSKPtav = 1;
    EXPECT_THROW(Zadachi::DopuskFormula(0.1, 1000, 0, 2), AppError);
}

// A tolerance that is no finite number is refused (5 for NaN, 6 for an overflow) instead of
// being rounded and reported.
TEST(AreaTolerance, NonFiniteResultsRaise) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct Case {
        quint8 formula;
        double Mt, P, k;
        int error;
    } cases[] = {
        {1, 0.1, 1000, inf, Err::InvalidCall},  // (k^2 + 1) / 2k is inf / inf
        {1, 0.1, 1000, nan, Err::DivisionByZero},
        {1, 0.1, 1000, 1e200, Err::Overflow},  // k^2 overflows
        {0, 0.1, nan, 1, Err::InvalidCall},
        {1, 0.1, nan, 2, Err::InvalidCall},
        {0, 0.1, inf, 1, Err::Overflow},
        {0, 1e300, 1e300, 1, Err::Overflow},  // 3.5 Mt sqrt(P) past the largest double
        {1, 1e300, 1e300, 2, Err::Overflow},
        {0, nan, 1000, 1, Err::InvalidCall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.formula) << " Mt=" << c.Mt << " P=" << c.P << " k=" << c.k);
        Servis::settings().bytSKPtav = c.formula;
        Servis::settings().blnOkruglTAV_SKP = true;  // a result of 0 would be reported as 1
        try {
            Zadachi::DopuskFormula(c.Mt, c.P, c.k, 2);
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}
