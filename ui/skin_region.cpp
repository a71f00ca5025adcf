/*
 * Turns outer window sizes in twips into the pixel corners of the visible area, in integer
 * arithmetic so that exact halves are recognised.
 */
#include "ui/skin_region.h"

namespace ondri {

namespace {

// nearest(twips / 15 - pixels_off), each rounded on its own.
int PixelsLess(long long twips, int pixels_off) {
  // Subtracting in twips leaves a single rounding: 1035 - 3 * 15 = 990, and 990 / 15 = 66.
  return RoundHalfEven(
      twips - static_cast<long long>(pixels_off) * kTwipsPerPixel,
      kTwipsPerPixel);
}

}  // namespace

int RoundHalfEven(long long numerator, long long denominator) {
  long long quotient = numerator / denominator;
  long long remainder = numerator % denominator;
  // Make the remainder non-negative so the quotient is the floor.
  if (remainder < 0) {
    // For -7 / 15, quotient 0 and remainder -7 become -1 and 8; 8 is over half, so the result is
    // 0.
    remainder += denominator;
    --quotient;
  }
  const long long twice = 2 * remainder;
  // On a tie only an odd quotient moves up: 5 / 2 stays 2, 7 / 2 goes from 3 to 4.
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) {
    ++quotient;
  }
  return static_cast<int>(quotient);
}

int SkinTop(int login_outer_height_twips) {
  return PixelsLess(login_outer_height_twips, 47);
}

std::array<SkinPoint, 5> SkinPolygon(int outer_width_twips,
                                     int outer_height_twips, int skin_top) {
  const int left = 3;
  const int right = PixelsLess(outer_width_twips, 3);
  const int bottom = PixelsLess(outer_height_twips, 3);
  return {{{left, skin_top},
           {right, skin_top},
           {right, bottom},
           {left, bottom},
           {left, skin_top}}};
}

}  // namespace ondri
