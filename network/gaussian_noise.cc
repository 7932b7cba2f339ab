#include "network/gaussian_noise.h"

#include <cmath>
#include <cstdlib>

namespace velm {

namespace {

// A draw of `random` mapped to [-1, 1).
float uniformDraw() {
  return 2.0f * static_cast<float>(random()) / 2147483648.0f - 1.0f;
}

}  // namespace

float gaussianNoise(float sd) {
  float u1;
  float s;
  do {
    u1 = uniformDraw();
    float u2 = uniformDraw();
    s = u1 * u1 + u2 * u2;
  } while (s >= 1.0f || s == 0.0f);  // s == 0 would make the factor infinite
  float factor = static_cast<float>(std::sqrt(-2.0 * std::log(static_cast<double>(s)) / s));
  return u1 * factor * sd;
}

}  // namespace velm
