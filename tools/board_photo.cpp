// The board photograph: a wooden board with 9 x 9 raised cells lying on a walnut table,
// lit from the upper left. Everything is computed per pixel from a height field, so bevels,
// grooves and shadows line up exactly with the layout the program relies on.
#include "artwork.h"

#include <array>

namespace brevanta::artwork {
namespace {

constexpr int kPhotoWidth = 3648;
constexpr int kPhotoHeight = 2736;

// The program shows the photograph scaled to 713 x 534, so one window pixel covers this many
// photo pixels. The layout below is given in window pixels.
constexpr float kPhotoPerWindow = 3648.0f / 713.0f;
constexpr float fromWindow(float v)
{
    return v * kPhotoPerWindow;
}

// Outer square of the board: 75..520 x 12..457. The 9 x 9 cells are 37 px with a pitch of
// 45 px, the first one at (99, 36); walls lie in the 8 px grooves between them.
constexpr float kBoardLeft = fromWindow(75.0f);
constexpr float kBoardTop = fromWindow(12.0f);
constexpr float kBoardRight = fromWindow(520.0f);
constexpr float kBoardBottom = fromWindow(457.0f);
constexpr float kFrameWidth = fromWindow(18.0f);
constexpr float kGridLeft = fromWindow(99.0f);
constexpr float kGridTop = fromWindow(36.0f);
constexpr float kPitch = fromWindow(45.0f);
constexpr float kCellSize = fromWindow(37.0f);
constexpr int kCells = 9;
// Width of the strips the board's panel is glued up from.
constexpr float kPanelStrip = fromWindow(88.0f);

// Heights above the table and edge widths, in photo pixels.
constexpr float kFrameHeight = 100.0f;
constexpr float kCellHeight = 95.0f;
constexpr float kFloorHeight = 76.0f;
constexpr float kEdgeRound = 22.0f;
constexpr float kInnerWall = 12.0f;
constexpr float kCellBevel = 15.0f;
constexpr float kBoardRadius = 22.0f;
constexpr float kFieldRadius = 8.0f;
constexpr float kCellRadius = 8.0f;

// The camera hangs above the middle of the board, this high above the cell tops, so the
// cells keep their places in the picture while lower surfaces draw slightly towards the
// middle and the sides of the board show.
constexpr float kCameraX = (kBoardLeft + kBoardRight) * 0.5f;
constexpr float kCameraY = (kBoardTop + kBoardBottom) * 0.5f;
constexpr float kCameraHeight = 3600.0f;

// Table planks run across the picture; their joints keep clear of the captions below the board.
constexpr float kPlankWidth = fromWindow(150.0f);
constexpr float kPlankOffset = fromWindow(80.0f);

struct Surface {
    float height = 0;
    float outer = 0; // distance to the board outline, negative on the board
    float field = 0; // distance to the outline of the sunken field, negative inside it
    float cell = 0; // distance to the nearest cell, negative on it
};

int nearestCell(float v, float gridStart)
{
    const float groove = kPitch - kCellSize;
    const int index = static_cast<int>(std::floor((v - gridStart + groove * 0.5f) / kPitch));
    return std::clamp(index, 0, kCells - 1);
}

Surface surfaceAt(float x, float y)
{
    Surface s;
    s.outer
        = roundedRectDistance(x, y, kBoardLeft, kBoardTop, kBoardRight, kBoardBottom, kBoardRadius);
    s.field = roundedRectDistance(x, y, kBoardLeft + kFrameWidth, kBoardTop + kFrameWidth,
        kBoardRight - kFrameWidth, kBoardBottom - kFrameWidth, kFieldRadius);
    const int col = nearestCell(x, kGridLeft);
    const int row = nearestCell(y, kGridTop);
    const float cellLeft = kGridLeft + static_cast<float>(col) * kPitch;
    const float cellTop = kGridTop + static_cast<float>(row) * kPitch;
    s.cell = roundedRectDistance(
        x, y, cellLeft, cellTop, cellLeft + kCellSize, cellTop + kCellSize, kCellRadius);
    if (s.outer >= 0.0f)
        return s;

    const float frame = s.field >= 0.0f ? kFrameHeight
                                        : kFloorHeight
            + (kFrameHeight - kFloorHeight) * quarterRound((s.field + kInnerWall) / kInnerWall);
    // The edges were rounded by hand, a little more on some cells than on others.
    const float bevel = kCellBevel * (0.8f + 0.4f * hashUnit(col, row, 0xbe7));
    const float cell = kFloorHeight + (kCellHeight - kFloorHeight) * quarterRound(-s.cell / bevel);
    // The board's sides are upright, with a rounded top edge.
    const float edge = kFrameHeight - kEdgeRound * (1.0f - quarterRound(-s.outer / kEdgeRound));
    s.height = std::min(std::max(frame, cell), edge);
    return s;
}

float heightAt(float x, float y)
{
    return surfaceAt(x, y).height;
}

// How much of the room a point on a groove floor sees, from the four cells around it and the
// frame. A sum rather than the nearest wall alone, so that the crossings shade smoothly.
float grooveOpenness(float x, float y, const Surface& s)
{
    const int left = static_cast<int>(std::floor((x - kGridLeft) / kPitch));
    const int top = static_cast<int>(std::floor((y - kGridTop) / kPitch));
    float closed = 0;
    for (int row = top; row <= top + 1; ++row) {
        for (int col = left; col <= left + 1; ++col) {
            if (col < 0 || row < 0 || col >= kCells || row >= kCells)
                continue;
            const float cellLeft = kGridLeft + static_cast<float>(col) * kPitch;
            const float cellTop = kGridTop + static_cast<float>(row) * kPitch;
            const float d = roundedRectDistance(
                x, y, cellLeft, cellTop, cellLeft + kCellSize, cellTop + kCellSize, kCellRadius);
            closed += std::exp(-std::max(d, 0.0f) / 14.0f);
        }
    }
    closed += std::exp(-std::max(-s.field, 0.0f) / 16.0f) * 1.3f;
    return std::max(0.0f, 1.0f - 0.32f * closed);
}

const WoodGrain& tableWood()
{
    static const WoodGrain wood = [] {
        WoodGrain w;
        w.earlywood = { 0.43f, 0.29f, 0.19f };
        w.latewood = { 0.13f, 0.08f, 0.05f };
        w.ringPeriod = 48;
        w.warpAmount = 210;
        w.warpLength = 2400;
        w.warpWidth = 700;
        w.lateContrast = 0.6f;
        w.streakContrast = 0.6f;
        w.fibreContrast = 0.08f;
        w.poreContrast = 0.14f;
        w.tintVariation = 0.15f;
        w.seed = 0x7ab1e;
        return w;
    }();
    return wood;
}

WoodGrain boardWood(std::uint32_t seed)
{
    WoodGrain w;
    w.earlywood = { 0.75f, 0.47f, 0.26f };
    w.latewood = { 0.44f, 0.22f, 0.1f };
    w.ringPeriod = 62;
    w.warpAmount = 160;
    w.warpLength = 2000;
    w.warpWidth = 500;
    w.lateContrast = 0.75f;
    w.streakContrast = 0.5f;
    w.fibreContrast = 0.06f;
    w.poreContrast = 0.07f;
    w.tintVariation = 0.16f;
    w.seed = seed;
    return w;
}

// Colour of the table top, plank by plank.
Rgb tableColour(float x, float y)
{
    const float shifted = y - kPlankOffset;
    const int plank = static_cast<int>(std::floor(shifted / kPlankWidth));
    const float inPlank = shifted - static_cast<float>(plank) * kPlankWidth;
    const float phase = hashUnit(plank, 1, 0x91a) * 4000.0f;
    const float slide = hashUnit(plank, 2, 0x91a) * 9000.0f;
    const float tone = 0.86f + 0.24f * hashUnit(plank, 3, 0x91a);
    const float warmth = hashUnit(plank, 4, 0x91a) - 0.5f;

    // One butt joint per plank, somewhere along it.
    const float jointX = fromWindow(300.0f + 700.0f * hashUnit(plank, 5, 0x91a));
    const bool pastJoint = x > jointX;
    const float along = x + slide + (pastJoint ? 5137.0f : 0.0f);
    const float across = inPlank + phase + (pastJoint ? 1733.0f : 0.0f);
    Rgb c = tableWood().at(along, across) * tone;
    c.r *= 1.0f + warmth * 0.08f;
    c.b *= 1.0f - warmth * 0.1f;

    // Joints between planks: a dark gap, a lit lower lip and a shaded upper one.
    const float toSeam = std::min(inPlank, kPlankWidth - inPlank);
    float k = 1.0f - 0.7f * (1.0f - smoothstep(1.5f, 5.0f, toSeam));
    if (inPlank < kPlankWidth * 0.5f)
        k += 0.12f * smoothstep(4.0f, 6.0f, inPlank) * (1.0f - smoothstep(8.0f, 14.0f, inPlank));
    else
        k -= 0.1f * (1.0f - smoothstep(4.0f, 14.0f, kPlankWidth - inPlank));
    const float toJoint = std::abs(x - jointX);
    k *= 1.0f - 0.6f * (1.0f - smoothstep(1.0f, 4.5f, toJoint));
    return c * k;
}

// The field is one panel glued up from strips of different tone, the cells routed out of it.
Rgb panelColour(float x, float y)
{
    const auto seam = [](int k) {
        return kPanelStrip * (static_cast<float>(k) + 0.35f * (hashUnit(k, 0, 0x57) - 0.5f));
    };
    int strip = static_cast<int>(std::floor(y / kPanelStrip));
    if (y < seam(strip))
        --strip;
    else if (y >= seam(strip + 1))
        ++strip;
    static const std::array<WoodGrain, 16> timber = [] {
        std::array<WoodGrain, 16> strips;
        for (std::size_t i = 0; i < strips.size(); ++i) {
            strips[i] = boardWood(0x5a0 + static_cast<std::uint32_t>(i));
            const float tone = 0.88f + 0.2f * hashUnit(static_cast<int>(i), 1, 0x57);
            const float warmth = hashUnit(static_cast<int>(i), 2, 0x57) - 0.5f;
            const Rgb tint { tone * (1.0f + 0.06f * warmth), tone, tone * (1.0f - 0.12f * warmth) };
            strips[i].earlywood = strips[i].earlywood * tint;
            strips[i].latewood = strips[i].latewood * tint;
        }
        return strips;
    }();
    const WoodGrain& wood = timber[static_cast<std::size_t>(strip & 15)];
    const float top = seam(strip);
    const Rgb c = wood.at(
        x + hashUnit(strip, 3, 0x57) * 6000.0f, y - top + hashUnit(strip, 4, 0x57) * 3000.0f);
    // A hairline of glue between strips.
    const float toSeam = std::min(y - top, seam(strip + 1) - y);
    return c * (1.0f - 0.14f * (1.0f - smoothstep(0.5f, 2.5f, toSeam)));
}

// Colour of the board's own timber: four mitred frame strips around one routed panel.
Rgb boardColour(float x, float y, const Surface& s)
{
    if (s.field > -kInnerWall * 0.5f) {
        const float dl = x - kBoardLeft;
        const float dr = kBoardRight - x;
        const float dt = y - kBoardTop;
        const float db = kBoardBottom - y;
        const float nearestSide = std::min({ dl, dr, dt, db });
        Rgb c;
        float secondSide = 0;
        if (nearestSide == dt || nearestSide == db) {
            static const WoodGrain top = boardWood(0x51);
            static const WoodGrain bottom = boardWood(0x52);
            c = nearestSide == dt ? top.at(x, dt + 300.0f) : bottom.at(x + 800.0f, db + 700.0f);
            secondSide = std::min(dl, dr);
        } else {
            static const WoodGrain left = boardWood(0x53);
            static const WoodGrain right = boardWood(0x54);
            c = nearestSide == dl ? left.at(y, dl + 500.0f) : right.at(y + 400.0f, dr + 900.0f);
            secondSide = std::min(dt, db);
        }
        // The mitre joints at the corners.
        const float mitre = std::abs(secondSide - nearestSide) * 0.7071f;
        return c * (1.0f - 0.5f * (1.0f - smoothstep(0.8f, 3.5f, mitre)));
    }

    const Rgb c = panelColour(x, y);
    if (s.cell < 0.0f) {
        // Each cell is sanded separately and takes the finish a little differently.
        const int col = nearestCell(x, kGridLeft);
        const int row = nearestCell(y, kGridTop);
        return c * (1.02f + 0.1f * (hashUnit(col, row, 0xce11) - 0.5f));
    }
    // Groove floors are cut deeper into the panel: rougher, duller, with cutter marks running
    // along each groove.
    const float cellX = x - kGridLeft - static_cast<float>(nearestCell(x, kGridLeft)) * kPitch;
    const bool runsAcross = cellX > 0.0f && cellX < kCellSize;
    const float marks = runsAcross ? gradientNoise(x / 180.0f, y / 1.6f, 0x3a)
                                   : gradientNoise(y / 180.0f, x / 1.6f, 0x3b);
    return c * (0.7f + 0.05f * marks);
}

// How much of the lamp a point on the board cannot see, marching towards the light.
float castShadow(float x, float y, float height, Vec3 light)
{
    const float flat = std::sqrt(light.x * light.x + light.y * light.y);
    const float dx = light.x / flat;
    const float dy = light.y / flat;
    const float rise = light.z / flat;
    constexpr float steps[] = { 3, 6, 10, 14, 19, 25, 32, 40, 49, 60 };
    float shadow = 0;
    for (const float t : steps) {
        const float above = heightAt(x + dx * t, y + dy * t) - (height + t * rise);
        shadow = std::max(shadow, smoothstep(-3.0f - t * 0.7f, 3.0f + t * 0.7f, above));
    }
    return shadow;
}

struct Hit {
    float x = 0;
    float y = 0;
    float z = 0;
    bool table = true;
};

// Follows the camera ray through a picture point down to the first surface it meets.
Hit trace(float px, float py)
{
    const float ox = px - kCameraX;
    const float oy = py - kCameraY;
    const auto groundAt = [&](float z) {
        const float f = 1.0f + (kCellHeight - z) / kCameraHeight;
        return Hit { kCameraX + ox * f, kCameraY + oy * f, z, false };
    };

    Hit tableHit = groundAt(0.0f);
    tableHit.table = true;
    const Hit top = groundAt(kFrameHeight);
    const float margin = 2.0f;
    if (std::max(top.x, tableHit.x) < kBoardLeft - margin
        || std::min(top.x, tableHit.x) > kBoardRight + margin
        || std::max(top.y, tableHit.y) < kBoardTop - margin
        || std::min(top.y, tableHit.y) > kBoardBottom + margin)
        return tableHit;

    float above = kFrameHeight + 0.01f;
    float z = kFrameHeight;
    while (z > 0.0f) {
        const Hit h = groundAt(z);
        if (heightAt(h.x, h.y) >= z) {
            float below = z;
            for (int i = 0; i < 6; ++i) {
                const float mid = (above + below) * 0.5f;
                const Hit m = groundAt(mid);
                if (heightAt(m.x, m.y) >= mid)
                    below = mid;
                else
                    above = mid;
            }
            return groundAt(below);
        }
        above = z;
        // Fine steps where cells and grooves are, coarse ones down the sides of the board.
        z -= z > kFloorHeight - 2.0f ? 1.25f : 4.0f;
    }
    return tableHit;
}

Rgb photoPixel(int px, int py)
{
    const float x = static_cast<float>(px) + 0.5f;
    const float y = static_cast<float>(py) + 0.5f;
    const Vec3 light = lightDirection();
    const Hit hit = trace(x, y);
    const Surface s = surfaceAt(hit.x, hit.y);

    Rgb colour;
    float shade = 1;
    float gloss = 0;
    float sheen = 0;
    if (hit.table) {
        colour = tableColour(hit.x, hit.y);
        // The board's shadow: a broad soft one cast away from the lamp and a tight contact one.
        const float offsetX = -light.x * 80.0f;
        const float offsetY = -light.y * 80.0f;
        const float cast = roundedRectDistance(hit.x - offsetX, hit.y - offsetY, kBoardLeft,
            kBoardTop, kBoardRight, kBoardBottom, kBoardRadius + 40.0f);
        const float broad = 1.0f - smoothstep(-100.0f, 190.0f, cast);
        const float contact = 1.0f - smoothstep(0.0f, 34.0f, s.outer);
        shade = std::max(0.12f, 1.0f - 0.72f * broad - 0.35f * contact);
        sheen = 0.35f;
    } else {
        colour = boardColour(hit.x, hit.y, s);
        constexpr float e = 1.5f;
        const float gx = (heightAt(hit.x + e, hit.y) - heightAt(hit.x - e, hit.y)) / (2.0f * e);
        const float gy = (heightAt(hit.x, hit.y + e) - heightAt(hit.x, hit.y - e)) / (2.0f * e);
        const Vec3 normal = normalized({ -gx, -gy, 1.0f });
        const float diffuse = std::max(0.0f, dot(normal, light)) / light.z;
        const float shadow
            = hit.z < kCellHeight - 0.5f ? castShadow(hit.x, hit.y, hit.z, light) : 0.0f;
        // Corners of the grooves and the foot of the frame see less of the room.
        float occlusion = 1;
        if (hit.z < kCellHeight - 1.0f)
            occlusion = 0.58f + 0.42f * grooveOpenness(hit.x, hit.y, s);
        shade = occlusion * (0.38f + 0.62f * diffuse * (1.0f - 0.72f * shadow));
        const Vec3 half = normalized({ light.x, light.y, light.z + 1.0f });
        // Handling has worn the finish on the edges unevenly.
        const float wear = 0.6f + 0.4f * gradientNoise(hit.x / 35.0f, hit.y / 35.0f, 0x3e);
        gloss = std::pow(std::max(0.0f, dot(normal, half)), 60.0f) * 0.16f * wear * (1.0f - shadow);
        sheen = std::pow(std::max(0.0f, normal.z), 8.0f) * (1.0f - shadow);
    }

    // The varnish mirrors the window as a broad soft glow over the upper left.
    const float wx = (x - fromWindow(170.0f)) / fromWindow(260.0f);
    const float wy = (y - fromWindow(120.0f)) / fromWindow(220.0f);
    const float glow = std::exp(-(wx * wx + wy * wy));
    const float varnish = 0.75f + 0.25f * gradientNoise(hit.x / 9.0f, hit.y / 40.0f, 0x7e);
    const float reflection = 0.15f * glow * sheen * varnish;

    // Window light falls off across the table, and the lens darkens the corners.
    const float u = x / kPhotoWidth;
    const float v = y / kPhotoHeight;
    const float falloff = 1.26f - 0.44f * u - 0.2f * v;
    const float du = (u - 0.42f) / 0.78f;
    const float dv = (v - 0.4f) / 0.72f;
    const float vignette = 1.0f - 0.45f * smoothstep(0.2f, 1.45f, du * du + dv * dv);
    const float lighting = falloff * vignette;

    Rgb c = colour * (shade * lighting) + Rgb { 1.0f, 0.96f, 0.9f } * (gloss * lighting)
        + Rgb { 0.93f, 0.95f, 1.0f } * (reflection * lighting);

    // Sensor noise: a fine grain plus a slightly coarser mottle, a touch of colour in both.
    const float fine = hashUnit(px, py, 0xa1) + hashUnit(px, py, 0xa2) - 1.0f;
    const float coarse = gradientNoise(x / 2.7f, y / 2.7f, 0xa3);
    const float chroma = gradientNoise(x / 6.0f, y / 6.0f, 0xa4);
    const float n = 1.0f + 0.022f * fine + 0.03f * coarse;
    c = { c.r * n * (1.0f + 0.012f * chroma), c.g * n, c.b * n * (1.0f - 0.012f * chroma) };

    // The camera's rendering: a little less saturation and a soft shoulder in the highlights.
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    c = mix(Rgb { grey, grey, grey }, c, 0.95f);
    const auto shoulder
        = [](float v) { return v < 0.7f ? v : 0.7f + (v - 0.7f) / (1.0f + (v - 0.7f) * 2.5f); };
    return { shoulder(c.r), shoulder(c.g), shoulder(c.b) };
}

} // namespace

QImage paintBoardPhoto()
{
    QImage image(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    paintRowsInParallel(kPhotoHeight, [&](int y) {
        auto* line = reinterpret_cast<QRgb*>(bits + stride * y);
        for (int x = 0; x < kPhotoWidth; ++x)
            line[x] = toOpaqueRgb(photoPixel(x, y));
    });
    return image;
}

} // namespace brevanta::artwork
