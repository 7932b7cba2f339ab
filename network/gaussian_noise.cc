#include "network/gaussian_noise.h"

#include <cmath>

namespace velm {

namespace {

// A draw of `random` mapped to [-1, 1).
float uniformDraw(RandomStream& random) {
  return 2.0f * static_cast<float>(random.next()) / 2147483648.0f - 1.0f;
}

}  // namespace

float gaussianNoise(RandomStream& random, float sd) {
  float u1;
  float s;
  do {
    u1 = uniformDraw(random);
    float u2 = uniformDraw(random);
    s = u1 * u1 + u2 * u2;
  } while (s >= 1.0f || s == 0.0f);  // s == 0 would make the factor infinite
  float factor = static_cast<float>(std::sqrt(-2.0 * std::log(static_cast<double>(s)) / s));
  return u1 * factor * sd;
}

}  // namespace velm
