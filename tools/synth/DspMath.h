#pragma once

// Elementary functions built from +, -, *, / and exact library operations (floor, ldexp,
// frexp, sqrt) only, so a render gives the same bits with any libm.

namespace synth::dsp {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kLn2 = 0.69314718055994530942;
inline constexpr double kLn10 = 2.30258509299404568402;

// sin(2*pi*cycles)
double Sin2Pi(double cycles);
double Cos2Pi(double cycles);
double Exp(double x);
double Exp2(double x);
double Log(double x);
double Log10(double x);
double Tanh(double x);
// tan(pi * x) for x in [0, 0.5)
double TanPi(double x);
double DbToGain(double db);
double GainToDb(double gain);

} // namespace synth::dsp
