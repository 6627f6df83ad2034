// Shared pieces of Brevanta's artwork generator: colour arithmetic, hash noise, a wood grain
// model and a row-parallel pixel loop. Every picture is a pure function of its pixel
// coordinates and fixed seeds, so the output is the same on every run.
#pragma once

#include <QImage>
#include <QRgb>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace brevanta::artwork {

struct Rgb {
    float r = 0;
    float g = 0;
    float b = 0;
};

inline Rgb operator+(Rgb a, Rgb b)
{
    return { a.r + b.r, a.g + b.g, a.b + b.b };
}
inline Rgb operator-(Rgb a, Rgb b)
{
    return { a.r - b.r, a.g - b.g, a.b - b.b };
}
inline Rgb operator*(Rgb a, Rgb b)
{
    return { a.r * b.r, a.g * b.g, a.b * b.b };
}
inline Rgb operator*(Rgb a, float s)
{
    return { a.r * s, a.g * s, a.b * s };
}
inline Rgb operator*(float s, Rgb a)
{
    return a * s;
}
inline Rgb mix(Rgb a, Rgb b, float t)
{
    return a + (b - a) * t;
}

inline float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
inline float mixf(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline float smoothstep(float edge0, float edge1, float x)
{
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Profile of a rounded edge: 0 at the foot, 1 on the flat top, vertical at the foot.
inline float quarterRound(float t)
{
    const float s = 1.0f - clamp01(t);
    return std::sqrt(std::max(0.0f, 1.0f - s * s));
}

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

inline float dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 normalized(Vec3 v)
{
    const float length = std::sqrt(dot(v, v));
    return { v.x / length, v.y / length, v.z / length };
}

// Direction towards the lamp, in picture coordinates (y grows downwards): the light comes
// from the upper left, as through a window beside the table. All pictures share it.
inline Vec3 lightDirection()
{
    return normalized({ -0.62f, -0.36f, 0.70f });
}

// Signed distance to a rounded rectangle, negative inside.
float roundedRectDistance(
    float x, float y, float left, float top, float right, float bottom, float radius);

std::uint32_t hashBits(int x, int y, std::uint32_t seed);
// Uniform in [0, 1).
float hashUnit(int x, int y, std::uint32_t seed);
// Smooth gradient noise, roughly in [-1, 1].
float gradientNoise(float x, float y, std::uint32_t seed);
// Sum of octaves of gradient noise, roughly in [-1, 1].
float fractalNoise(float x, float y, int octaves, std::uint32_t seed);

// A piece of sawn timber. Lengths are in picture pixels at scale 1; `scale` shrinks or grows
// the whole figure so that the same timber can be painted at photo or at sprite size.
struct WoodGrain {
    Rgb earlywood;
    Rgb latewood;
    float ringPeriod = 80;
    float warpAmount = 120;
    float warpLength = 1600;
    float warpWidth = 500;
    float lateContrast = 0.8f; // how dark the latewood line of each ring gets
    float streakContrast = 0.3f; // long parallel streaks of darker and paler fibre
    float fibreContrast = 0.08f; // hair-fine fibre texture
    float poreContrast = 0.1f; // short dark pore dashes
    float tintVariation = 0.08f; // broad patches of colour across the board
    float scale = 1;
    std::uint32_t seed = 1;

    // Colour at a point given along and across the grain.
    Rgb at(float along, float across) const;
};

QRgb toOpaqueRgb(Rgb c);
QRgb toRgba(Rgb c, float alpha);

// Runs paintRow(y) for every row on all cores. Rows are independent, so the result does not
// depend on how the rows were shared out.
void paintRowsInParallel(int rows, const std::function<void(int)>& paintRow);

enum class PawnColour { Light, Red, Yellow, Orange };

// Pawns and the rules sheet are also painted at a scale of 2, with twice the pixels across,
// for screens of twice the density; their size at scale 1 is the one the program lays out.
QImage paintBoardPhoto();
QImage paintPawn(PawnColour colour, int scale = 1);
QImage paintWall(bool vertical);
QImage paintRulesSheet(int scale = 1);

} // namespace brevanta::artwork
