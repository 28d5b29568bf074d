#pragma once

namespace tolvane {

// The complementary error function, erfc(x) = 1 − erf(x), computed here
// rather than by the C library's: libraries round differently in the last
// digits (the desktop's and the page's gave 89.28203316630446 and
// 89.28203316630444 for the same cascade theory), and the theory must give
// the same number wherever it runs. Worked in double-double arithmetic with
// additions, multiplications and divisions alone, so the result is the
// same on every IEEE 754 machine, and as near the true value as a double
// holds: Erfc(0.5) is 0.4795001221869535, Erfc(3) is 2.209049699858544e-05,
// Erfc(-1) is 1.8427007929497148. NaN gives NaN; from 27.3 on the value is
// below the smallest double, 0.
double Erfc(double x);

}
