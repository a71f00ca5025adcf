// The clipped rectangle that every skinned window shows, computed from the
// window's outer size in twips (15 twips to a pixel).
//
//   int top = SkinTop(705);                      // 0
//   auto points = SkinPolygon(2700, 1035, top);  // (3,0) (177,0) (177,66)...
//
// Pure arithmetic, so it can be checked against known sizes without a screen.
#ifndef ONDRI_UI_SKIN_REGION_H_
#define ONDRI_UI_SKIN_REGION_H_

#include <array>

namespace ondri {

inline constexpr int kTwipsPerPixel = 15;

struct SkinPoint {
  int x = 0;
  int y = 0;

  bool operator==(const SkinPoint&) const = default;
};

// numerator / denominator rounded to the nearest whole number, halves to the
// even neighbour. `denominator` must be positive.
int RoundHalfEven(long long numerator, long long denominator);

// The distance in pixels from the top of a window's outer rectangle to the
// top of its visible area: nearest(login outer height / 15 - 47).
int SkinTop(int login_outer_height_twips);

// The closed polygon of the visible area in pixels relative to the outer
// top-left corner: 3 pixels cut from the left, right and bottom edges and
// `skin_top` pixels from the top. The fifth point repeats the first.
std::array<SkinPoint, 5> SkinPolygon(int outer_width_twips,
                                     int outer_height_twips, int skin_top);

}  // namespace ondri

#endif  // ONDRI_UI_SKIN_REGION_H_
