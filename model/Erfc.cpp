#include "Erfc.h"

#include <cmath>

namespace tolvane {

namespace {

// A number as the unevaluated sum of two doubles, hi + lo with |lo| at most
// half an ulp of hi: about 32 significant digits from double operations
// alone (Dekker's and Knuth's exact sums and products).
struct Wide {
    double hi = 0, lo = 0;
};

Wide QuickSum(double a, double b)
{
    const double s = a + b;
    return { s, b - (s - a) };
}

Wide Sum(double a, double b)
{
    const double s = a + b;
    const double back = s - a;
    return { s, (a - (s - back)) + (b - back) };
}

// The exact product, with the factors split in halves of 26 bits (no fused
// multiply-add, which not every machine has).
Wide Product(double a, double b)
{
    constexpr double splitter = 134217729.0;  // 2^27 + 1
    const double ta = splitter * a, tb = splitter * b;
    const double ah = ta - (ta - a), al = a - ah;
    const double bh = tb - (tb - b), bl = b - bh;
    const double p = a * b;
    return { p, ((ah * bh - p) + ah * bl + al * bh) + al * bl };
}

Wide operator+(Wide x, Wide y)
{
    Wide s = Sum(x.hi, y.hi);
    const Wide t = Sum(x.lo, y.lo);
    s.lo += t.hi;
    s = QuickSum(s.hi, s.lo);
    s.lo += t.lo;
    return QuickSum(s.hi, s.lo);
}

Wide operator-(Wide x)
{
    return { -x.hi, -x.lo };
}

Wide operator-(Wide x, Wide y)
{
    return x + -y;
}

Wide operator*(Wide x, Wide y)
{
    Wide p = Product(x.hi, y.hi);
    p.lo += x.hi * y.lo + x.lo * y.hi;
    return QuickSum(p.hi, p.lo);
}

Wide operator*(Wide x, double d)
{
    Wide p = Product(x.hi, d);
    p.lo += x.lo * d;
    return QuickSum(p.hi, p.lo);
}

Wide operator/(Wide x, Wide y)
{
    // Three quotient digits, each from the remainder of the last.
    const double q1 = x.hi / y.hi;
    Wide r = x - y * q1;
    const double q2 = r.hi / y.hi;
    r = r - y * q2;
    const double q3 = r.hi / y.hi;
    return QuickSum(q1, q2) + Wide { q3, 0 };
}

Wide operator/(Wide x, double d)
{
    return x / Wide { d, 0 };
}

// ln 2 and 1/√π to about 32 digits: 0.693147180559945309417232121458…
// and 0.564189583547756286948079451560…
constexpr Wide Ln2 { 0.6931471805599453, 2.3190468138462996e-17 };
constexpr Wide InverseRootPi { 0.5641895835477563, 7.66772980658294e-18 };

// e^x for x ≤ 0 (up to about −745, where it leaves the doubles): x less a
// whole number k of ln 2, divided by 2^10, through Taylor's series, squared
// back ten times, times 2^k.
Wide Exp(Wide x)
{
    const double k = std::nearbyint(x.hi / Ln2.hi);
    const Wide reduced = (x - Ln2 * k) * (1.0 / 1024);
    // e^r − 1, kept apart from the 1 so that the squarings lose nothing.
    Wide term = reduced, sum = reduced;
    for (int n = 2; n <= 12; ++n) {
        term = term * reduced / static_cast<double>(n);
        sum = sum + term;
    }
    for (int i = 0; i < 10; ++i)
        sum = sum * 2.0 + sum * sum;  // (1 + m)² − 1
    const Wide whole = Wide { 1, 0 } + sum;
    const int power = static_cast<int>(k);
    return { std::ldexp(whole.hi, power), std::ldexp(whole.lo, power) };
}

// erfc(z) for z ≥ 0.
Wide ErfcOfPositive(double z)
{
    if (z < 2.5) {
        // 1 − erf(z), erf by its Maclaurin series (2/√π) Σ (−1)ⁿ z^(2n+1) /
        // (n! (2n+1)): below 2.5 its largest term is under 20 and the sum
        // keeps some 28 digits.
        const Wide square = Product(z, z);
        Wide power { z, 0 }, sum { z, 0 };
        for (int n = 1; n < 200; ++n) {
            power = -(power * square) / static_cast<double>(n);
            const Wide term = power / static_cast<double>(2 * n + 1);
            sum = sum + term;
            if (std::fabs(term.hi) < 1e-34 * std::fabs(sum.hi))
                break;
        }
        return Wide { 1, 0 } - sum * InverseRootPi * 2.0;
    }
    // e^(−z²) / (√π (z + (1/2) / (z + 1 / (z + (3/2) / (z + …))))), Laplace's
    // continued fraction, from its 600th level up: from 2.5 on it holds
    // more digits than a double.
    Wide fraction { z, 0 };
    for (int n = 600; n >= 1; --n)
        fraction = Wide { z, 0 } + Wide { n / 2.0, 0 } / fraction;
    return Exp(-Product(z, z)) * InverseRootPi / fraction;
}

}

double Erfc(double x)
{
    if (std::isnan(x))
        return x;
    if (x >= 27.3)
        return 0;
    if (x <= -6)
        return 2;  // 2 − erfc(6) is 2 to the last digit
    const Wide positive = ErfcOfPositive(std::fabs(x));
    const Wide value = x >= 0 ? positive : Wide { 2, 0 } - positive;
    return value.hi + value.lo;
}

}
