// Paints the background pictures of the screen saver and writes them as JPEG:
//   make_pictures <folder>/<Name>.jpg ...
// Each file name picks one of the pictures below. Calm gradients and soft shapes
// in mid-tones, so that white and black words both stay readable over them.
// The output depends on nothing but this file: no clock, no random seed.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// The size of every canvas and every JPEG written. Canvas and writeJpeg both treat a row as Width
// × 3 bytes, so the two must agree.
constexpr int Width = 1920;
constexpr int Height = 1080;
// Passed to jpeg_set_quality, on libjpeg's scale of 0 to 100.
constexpr int Quality = 94;
constexpr float Pi = 3.14159265358979f;

// Channels are floats on the 0–255 scale of the output bytes, so painters blend without rounding
// until toBytes quantizes them.
struct Rgb
{
    float r, g, b;
};

// Linear interpolation per channel: t = 0 gives a and t = 1 gives b. For example, t = 0.25 between
// 0 and 200 gives 50. t is not clamped here; blend clamps it before calling.
Rgb mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float clamp01(float v)
{
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

// Hermite ease: 0 at or below edge0, 1 at or above edge1, with zero slope at both ends. The edges
// must differ. A clamped t of 0.9 gives 0.81 × 1.2 = 0.972.
float smoothstep(float edge0, float edge1, float x)
{
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.f - 2.f * t);
}

// A small fixed generator: the standard distributions may differ between
// library versions, and the pictures must not.
class SplitMix
{
public:
    // The sequence depends only on the seed, so two generators with equal seeds yield equal
    // numbers.
    explicit SplitMix(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits and divides by 2^24. The fraction lies in [0, 1) and fits a float
    // exactly; it is then scaled to [low, high).
    float uniform(float low, float high) { return low + (high - low) * float(next() >> 40) / float(1 << 24); }

private:
    std::uint64_t m_state;
};

// A gently rolling line: a base height plus a few sine waves.
struct Wave
{
    float amplitude;
    float wavelength;
    float phase;
};

using Profile = std::function<float(float x)>;

// Gives, for each column x, a height in pixels measured down from the top. The line stays within
// base ± the sum of the amplitudes: Dawn's far ridge, 730 with amplitudes 38, 18 and 6, stays
// between 668 and 792.
Profile rolling(float base, std::vector<Wave> waves)
{
    return [base, waves = std::move(waves)](float x) {
        float y = base;
        for (const Wave &w : waves)
            y += w.amplitude * std::sin(2.f * Pi * x / w.wavelength + w.phase);
        return y;
    };
}

// A float picture of Width × Height pixels in row-major order. Each painter blends onto what is
// already there, so later calls cover earlier ones and each paint function builds its picture back
// to front. Every painter bounds its loops to the canvas, which keeps at() in range.
class Canvas
{
public:
    Canvas() : m_pixels(std::size_t(Width) * Height) {}

    // Colour stops from top (0) to bottom (1), eased between stops.
    void verticalGradient(const std::vector<std::pair<float, Rgb>> &stops)
    {
        // Stops must be non-empty and sorted by position. In Dawn, row 540 has t ≈ 0.5005, which
        // is inside the first span (0 to 0.55). Its local position of 0.91 eases to about 0.977,
        // so the row is almost the second stop's colour.
        for (int y = 0; y < Height; ++y) {
            const float t = float(y) / float(Height - 1);
            Rgb colour = stops.front().second;
            for (std::size_t i = 1; i < stops.size(); ++i) {
                if (t <= stops[i].first) {
                    const float span = stops[i].first - stops[i - 1].first;
                    colour = mix(stops[i - 1].second, stops[i].second,
                                 smoothstep(0.f, 1.f, (t - stops[i - 1].first) / span));
                    break;
                }
                // When t lies past this stop its colour is carried forward, so rows beyond the
                // last stop keep the last stop's colour.
                colour = stops[i].second;
            }
            // The colour depends only on the row, so it is found once and copied across.
            for (int x = 0; x < Width; ++x)
                at(x, y) = colour;
        }
    }

    // Shifts the colour along a diagonal, for a little warmth on one side.
    void diagonalTint(Rgb colour, float strength)
    {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                // t runs from 0 at the top-left corner to nearly 1 at the bottom-right. At the
                // centre it is 0.5, so Dunes' strength of 0.12 blends there with alpha 0.06.
                const float t = clamp01((float(x) / Width + float(y) / Height) / 2.f);
                blend(x, y, colour, strength * t);
            }
    }

    // A soft light that fades out like a Gaussian.
    void glow(float cx, float cy, float radius, Rgb colour, float strength)
    {
        // Three radii out, the Gaussian has fallen to exp(−9), about 0.0001, so pixels beyond are
        // skipped. For Dawn's glow at x 1340 with radius 380, the columns run from 200 to the
        // right edge.
        const int x0 = std::max(0, int(cx - 3 * radius)), x1 = std::min(Width, int(cx + 3 * radius));
        const int y0 = std::max(0, int(cy - 3 * radius)), y1 = std::min(Height, int(cy + 3 * radius));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const float dx = (x - cx) / radius, dy = (y - cy) / radius;
                blend(x, y, colour, strength * std::exp(-(dx * dx + dy * dy)));
            }
    }

    // A round patch with a blurred rim, as out-of-focus lights look.
    void disc(float cx, float cy, float radius, Rgb colour, float alpha, float softness)
    {
        const float reach = radius + softness;
        // The box reaches radius + softness, where the rim's alpha hits zero. The +1 keeps the
        // column or row at the truncated far reach, since the loop end is exclusive.
        const int x0 = std::max(0, int(cx - reach)), x1 = std::min(Width, int(cx + reach) + 1);
        const int y0 = std::max(0, int(cy - reach)), y1 = std::min(Height, int(cy + reach) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const float d = std::hypot(x - cx, y - cy);
                // Alpha is full inside radius − softness and zero beyond radius + softness. With
                // Dusk's softness of a quarter radius, a disc of radius 80 fades between 60 and
                // 100 pixels from its centre.
                blend(x, y, colour, alpha * (1.f - smoothstep(radius - softness, radius + softness, d)));
            }
    }

    // Fills everything below the profile, from the colour at the ridge line to
    // the colour at the bottom edge, with a soft edge.
    void ridge(const Profile &profile, Rgb atRidge, Rgb atBottom, float softness)
    {
        for (int x = 0; x < Width; ++x) {
            const float edge = profile(float(x));
            // Rows more than softness above the edge already get alpha 0, so starting twice that
            // distance above misses nothing.
            for (int y = std::max(0, int(edge - 2 * softness)); y < Height; ++y) {
                // depth is 0 at the ridge line and 1 at the bottom. For an edge at 730, row 905
                // gives 175 / 350 = 0.5. The max(1, …) keeps the divisor positive when the profile
                // reaches or passes the bottom.
                const float depth = clamp01((y - edge) / std::max(1.f, Height - edge));
                // Alpha rises from 0 at softness above the edge to 1 at softness below it,
                // smoothing the ridge over about 2 × softness rows.
                blend(x, y, mix(atRidge, atBottom, depth), smoothstep(-softness, softness, y - edge));
            }
        }
    }

    // A faint band of light along the profile (a wave crest, a streak of mist).
    void band(const Profile &profile, float halfWidth, Rgb colour, float strength)
    {
        for (int x = 0; x < Width; ++x) {
            const float centre = profile(float(x));
            // Bounded to three half-widths, as in glow. The cross-section is a Gaussian in
            // vertical distance from the profile.
            const int y0 = std::max(0, int(centre - 3 * halfWidth));
            const int y1 = std::min(Height, int(centre + 3 * halfWidth) + 1);
            for (int y = y0; y < y1; ++y) {
                const float d = (y - centre) / halfWidth;
                blend(x, y, colour, strength * std::exp(-d * d));
            }
        }
    }

    // 8-bit RGB rows with a little fixed noise, which keeps the wide gradients
    // from breaking into bands.
    std::vector<unsigned char> toBytes() const
    {
        std::vector<unsigned char> bytes(m_pixels.size() * 3);
        // Fixed seed, so the same canvas always yields the same bytes.
        SplitMix noise(0x5EED);
        for (std::size_t i = 0; i < m_pixels.size(); ++i) {
            // Two draws per pixel, in pixel order. Their sum spreads over (−1, 1), peaked at 0.
            // One value is shared by all three channels, so it shifts brightness rather than hue.
            const float dither = noise.uniform(-0.5f, 0.5f) + noise.uniform(-0.5f, 0.5f);
            const Rgb &p = m_pixels[i];
            bytes[3 * i] = quantize(p.r + dither);
            bytes[3 * i + 1] = quantize(p.g + dither);
            bytes[3 * i + 2] = quantize(p.b + dither);
        }
        return bytes;
    }

private:
    // Row-major index with no range check; callers keep 0 ≤ x < Width and 0 ≤ y < Height.
    Rgb &at(int x, int y) { return m_pixels[std::size_t(y) * Width + x]; }

    void blend(int x, int y, Rgb colour, float alpha)
    {
        Rgb &p = at(x, y);
        // Clamping keeps mix from overshooting when a strength product exceeds 1 or falls below 0.
        p = mix(p, colour, clamp01(alpha));
    }

    static unsigned char quantize(float v)
    {
        // Clamps to the byte range, then rounds to nearest: 255.3 after dithering gives 255, and
        // −0.4 gives 0.
        return static_cast<unsigned char>(std::lround(std::fmin(255.f, std::fmax(0.f, v))));
    }

    std::vector<Rgb> m_pixels;
};

void paintDawn(Canvas &c)
{
    // A cooler top warming towards the bottom, a warm glow lower right, then two hill lines; the
    // nearer, darker one comes second so it covers the first.
    c.verticalGradient({{0.f, {98, 118, 160}}, {0.55f, {172, 142, 152}}, {1.f, {206, 156, 128}}});
    c.glow(1340, 650, 380, {250, 212, 170}, 0.5f);
    c.ridge(rolling(730, {{38, 1400, 0.4f}, {18, 610, 2.1f}, {6, 230, 0.9f}}), {146, 124, 150}, {128, 108, 140}, 2.5f);
    c.ridge(rolling(860, {{46, 1750, 2.6f}, {20, 720, 0.3f}, {7, 260, 1.7f}}), {110, 94, 128}, {88, 78, 112}, 2.f);
}

void paintLagoon(Canvas &c)
{
    c.verticalGradient({{0.f, {70, 128, 150}}, {0.5f, {52, 130, 140}}, {1.f, {36, 100, 122}}});
    c.glow(420, 220, 520, {170, 214, 214}, 0.35f);
    SplitMix random(2);
    // Nine faint bands whose base rows run 85 px apart, from 320 to 1000. Their waves, widths and
    // strengths come from the seeded generator.
    for (int i = 0; i < 9; ++i) {
        const float base = 320.f + i * 85.f;
        c.band(rolling(base, {{random.uniform(10, 22), random.uniform(700, 1300), random.uniform(0, 2 * Pi)},
                              {random.uniform(3, 8), random.uniform(220, 400), random.uniform(0, 2 * Pi)}}),
               random.uniform(8, 22), {150, 206, 206}, random.uniform(0.10f, 0.22f));
    }
}

void paintMeadow(Canvas &c)
{
    c.verticalGradient({{0.f, {110, 148, 180}}, {0.6f, {150, 170, 170}}, {1.f, {150, 170, 170}}});
    c.glow(1500, 230, 300, {240, 232, 205}, 0.4f);
    // Three hill lines, each lower and darker than the one before, painted far to near.
    c.ridge(rolling(640, {{30, 1600, 1.2f}, {14, 700, 0.2f}}), {146, 172, 130}, {132, 164, 118}, 2.f);
    c.ridge(rolling(770, {{42, 1300, 2.9f}, {16, 520, 1.0f}}), {118, 156, 104}, {104, 146, 94}, 2.f);
    c.ridge(rolling(910, {{36, 1900, 0.7f}, {12, 640, 2.4f}}), {94, 134, 86}, {80, 118, 76}, 2.f);
}

void paintDusk(Canvas &c)
{
    c.verticalGradient({{0.f, {80, 76, 126}}, {0.6f, {146, 102, 138}}, {1.f, {188, 128, 120}}});
    SplitMix random(4);
    const Rgb lights[] = {{236, 190, 200}, {240, 210, 160}, {200, 180, 236}};
    // 34 discs anywhere on the canvas. Colours cycle through the three lights by i % 3, radii
    // range from 26 to 110, and each rim softens over a quarter of its radius.
    for (int i = 0; i < 34; ++i) {
        const float radius = random.uniform(26, 110);
        c.disc(random.uniform(0, Width), random.uniform(0, Height), radius, lights[i % 3],
               random.uniform(0.07f, 0.17f), radius * 0.25f);
    }
}

void paintDunes(Canvas &c)
{
    c.verticalGradient({{0.f, {124, 136, 160}}, {0.5f, {180, 158, 136}}, {1.f, {180, 158, 136}}});
    c.glow(460, 380, 260, {236, 210, 170}, 0.35f);
    c.ridge(rolling(560, {{26, 1500, 0.5f}, {40, 2900, 2.0f}}), {178, 144, 106}, {164, 130, 96}, 3.f);
    c.ridge(rolling(720, {{48, 1700, 2.2f}, {16, 600, 0.8f}}), {166, 132, 94}, {148, 114, 82}, 2.5f);
    c.ridge(rolling(890, {{40, 2100, 1.4f}, {12, 540, 2.8f}}), {150, 114, 84}, {128, 96, 70}, 2.f);
    // Applied last so the tint also covers the dunes, growing towards the bottom-right.
    c.diagonalTint({200, 150, 110}, 0.12f);
}

void paintMist(Canvas &c)
{
    c.verticalGradient({{0.f, {128, 144, 166}}, {0.5f, {164, 172, 182}}, {1.f, {164, 172, 182}}});
    // Four layers from far to near, each lower and darker at its ridge. Each valley colour is
    // lighter than its ridge colour, so every layer pales downwards.
    const struct { float base; Rgb ridge; Rgb valley; } layers[] = {
        {500, {138, 150, 168}, {156, 164, 178}},
        {620, {116, 130, 152}, {142, 152, 168}},
        {750, {96, 112, 136}, {126, 138, 156}},
        {890, {76, 94, 120}, {100, 114, 136}},
    };
    SplitMix random(6);
    for (const auto &layer : layers) {
        const Profile profile = rolling(layer.base, {{random.uniform(30, 60), random.uniform(900, 1600), random.uniform(0, 2 * Pi)},
                                                     {random.uniform(12, 24), random.uniform(300, 520), random.uniform(0, 2 * Pi)},
                                                     {random.uniform(3, 7), random.uniform(90, 160), random.uniform(0, 2 * Pi)}});
        c.ridge(profile, layer.ridge, layer.valley, 1.5f);
        // A band 70 px below the ridge just drawn lies over that layer and is partly covered by
        // the next, lower one. The lambda holds its own copy of the profile.
        c.band([profile](float x) { return profile(x) + 70.f; }, 46, {180, 186, 196}, 0.2f);
    }
}

struct Picture
{
    const char *name;
    void (*paint)(Canvas &);
};

// main compares a file's stem with these names exactly, case included.
constexpr Picture Pictures[] = {
    {"Dawn", paintDawn}, {"Dunes", paintDunes}, {"Dusk", paintDusk},
    {"Lagoon", paintLagoon}, {"Meadow", paintMeadow}, {"Mist", paintMist},
};

// Returns false when the part file cannot be opened, the flush reports an error, or the rename
// fails. In the last two cases the part file is removed.
bool writeJpeg(const std::filesystem::path &path, const std::vector<unsigned char> &rgb)
{
    // Written beside the target and renamed, so that a failed run leaves no
    // half picture that the build would take as done.
    const std::filesystem::path partial = path.string() + ".part";
    FILE *file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = Width;
    info.image_height = Height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults sets the sampling factors, so the overrides below must follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, Quality, TRUE);
    // Builds Huffman tables for this image, giving a smaller file at the same quality.
    info.optimize_coding = TRUE;
    // Full colour resolution: subsampled colour draws visible steps into
    // gradients this smooth.
    for (int i = 0; i < info.num_components; ++i)
        info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Each row is Width × 3 bytes. libjpeg's row type is non-const, hence the cast.
        JSAMPROW row = const_cast<unsigned char *>(&rgb[std::size_t(info.next_scanline) * Width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Write errors may only surface at the flush, so success is judged after it and before
    // closing.
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    std::fclose(file);
    std::error_code error;
    if (written)
        std::filesystem::rename(partial, path, error);
    if (!written || error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

} // namespace

// Exit status is 2 for wrong usage and 1 at the first name that is unknown or cannot be written.
// Files written earlier in the run remain.
int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_pictures <folder>/<Name>.jpg ...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        const Picture *picture = nullptr;
        // Only the extension ".jpg" in lower case matches, so "Dawn.JPG" and "dawn.jpg" are both
        // rejected.
        for (const Picture &p : Pictures)
            if (path.stem() == p.name && path.extension() == ".jpg")
                picture = &p;
        if (!picture) {
            std::fprintf(stderr, "make_pictures: no picture named %s\n", path.filename().c_str());
            return 1;
        }
        // A fresh canvas per picture: 1920 × 1080 float triples, about 25 MB.
        Canvas canvas;
        picture->paint(canvas);
        std::error_code error;
        // The error is ignored. If the folder cannot be made, writeJpeg fails to open its part
        // file and that failure is reported.
        std::filesystem::create_directories(path.parent_path(), error);
        if (!writeJpeg(path, canvas.toBytes())) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
