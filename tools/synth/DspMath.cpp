/*
 * Computes each function by reducing its argument to a small range, summing a fixed number of
 * series terms there and undoing the reduction. The other functions build on Sin2Pi, Exp and Log,
 * so a change to one of these three alters the rendered bits.
 */
#include "tools/synth/DspMath.h"

#include <cmath>

namespace synth::dsp {

double Sin2Pi(double cycles) {
    // Drops whole turns, then mirrors around the quarter turns: 0.4 cycles becomes 0.1, which has
    // the same sine.
    double r = cycles - std::floor(cycles + 0.5); // [-0.5, 0.5)
    if (r > 0.25) {
        r = 0.5 - r;
    } else if (r < -0.25) {
        r = -0.5 - r;
    }
    const double z = 2.0 * kPi * r; // [-pi/2, pi/2]
    const double z2 = z * z;
    // sin z = z(1 - z^2/(2*3)(1 - z^2/(4*5)(1 - ...))), terms to z^17.
    double sum = 1.0;
    for (int k = 8; k >= 1; --k) {
        const double d = static_cast<double>(2 * k) * static_cast<double>(2 * k + 1);
        sum = 1.0 - z2 / d * sum;
    }
    return z * sum;
}

double Cos2Pi(double cycles) {
    return Sin2Pi(cycles + 0.25);
}

double Exp(double x) {
    if (x < -700.0) {
        return 0.0;
    }
    if (x > 700.0) {
        x = 700.0;
    }
    // Taking the nearest multiple of ln 2 keeps the remainder small; ldexp then multiplies by 2^k
    // exactly.
    const double k = std::floor(x / kLn2 + 0.5);
    const double r = x - k * kLn2;
    // Taylor to r^16 (|r| <= 0.35)
    double sum = 1.0;
    for (int n = 16; n >= 1; --n) {
        sum = 1.0 + sum * r / static_cast<double>(n);
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double Exp2(double x) {
    return Exp(x * kLn2);
}

double Log(double x) {
    // The negated test also catches NaN.
    if (!(x > 0.0)) {
        return -1.0e300;
    }
    int e = 0;
    double m = std::frexp(x, &e); // [0.5, 1)
    // Centres m around 1 so the series converges fast. For x = 1, frexp gives 0.5 and e = 1, which
    // become 1 and 0, so the result is exactly 0.
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        e -= 1;
    }
    const double s = (m - 1.0) / (m + 1.0); // |s| < 0.1716
    const double s2 = s * s;
    double sum = 0.0;
    for (int n = 23; n >= 1; n -= 2) {
        sum = 1.0 / static_cast<double>(n) + s2 * sum;
    }
    return 2.0 * s * sum + static_cast<double>(e) * kLn2;
}

double Log10(double x) {
    return Log(x) / kLn10;
}

double Tanh(double x) {
    // Past 20 the result rounds to 1 in a double anyway.
    if (x > 20.0) {
        return 1.0;
    }
    if (x < -20.0) {
        return -1.0;
    }
    const double e = Exp(2.0 * x);
    return (e - 1.0) / (e + 1.0);
}

double TanPi(double x) {
    return Sin2Pi(x * 0.5) / Cos2Pi(x * 0.5);
}

double DbToGain(double db) {
    return Exp(db * kLn10 / 20.0);
}

double GainToDb(double gain) {
    return gain > 0.0 ? 20.0 * Log10(gain) : -200.0;
}

} // namespace synth::dsp
