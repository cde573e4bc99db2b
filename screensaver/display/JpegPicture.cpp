#include "screensaver/display/JpegPicture.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#ifdef __SSE2__
#include <immintrin.h>
#endif
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef JCS_EXTENSIONS
#error "The libjpeg-turbo API is needed (libjpeg62-turbo-dev): it decodes straight into 32-bit pixels."
#endif

namespace saver {

namespace {

// libjpeg ends a failed call through error_exit, which by default exits the
// process; here it jumps back to the decoder, which reports the failure.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

void errorExit(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void emitMessage(j_common_ptr info, int level)
{
    // Warnings about odd but readable data are ignored, as viewers do; a file
    // cut short would show a grey remainder, so it counts as damaged.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<ErrorManager *>(info->err)->truncated = true;
}

// Adobe writes CMYK inverted; other writers do not.
quint32 cmykToRgb(const JSAMPLE *p, bool inverted)
{
    int c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

// Where libjpeg reads the picture from: bytes read before, or the open file.
struct Source
{
    const QByteArray *bytes = nullptr;
    std::FILE *file = nullptr;
};


constexpr size_t LargePage = size_t(2) << 20;

// The decoded pixels, which are written once and, for a picture larger than
// the screen, dropped after the stretch. Each 4 KiB page of fresh memory costs
// a fault when first written, and on a virtual machine a screen-sized
// picture's thousands of faults can take longer than decoding it: memory for
// a large picture is asked for in pieces the kernel may back with 2 MiB pages.
// Only the small picture of the check keeps ordinary memory.
QImage decodeTarget(int width, int height, bool largePages)
{
    const size_t bytes = size_t(width) * size_t(height) * sizeof(quint32);
    if (!largePages || bytes < LargePage)
        return QImage(width, height, QImage::Format_RGB32);
    const size_t length = (bytes + LargePage - 1) / LargePage * LargePage;
    void *pixels = std::aligned_alloc(LargePage, length);
    if (!pixels)
        return QImage();
    madvise(pixels, length, MADV_HUGEPAGE);   // a hint; without it the pages are small
    return QImage(static_cast<uchar *>(pixels), width, height, width * int(sizeof(quint32)), QImage::Format_RGB32,
                  std::free, pixels);
}

// Beyond this many source pixels to a target pixel a picture is left to Qt's
// scaling; the scaled decoding keeps pictures below two.
constexpr int StretchTapsMost = 10;

#if defined(__SSE2__) && defined(__GNUC__)
// Wider vectors where the processor has them, chosen once at run time: the
// build itself assumes no more than SSE2. Each gives exactly the pixels of the
// SSE2 code beside it.
StretchVectors widestAllowed = StretchVectors::Widest;

struct WideVectors
{
    bool avx2 = false;    // eight pixels a step where rows are mixed
    bool sse41 = false;   // a byte shuffle and an unsigned pack where columns are
};

WideVectors wideVectors()
{
    static const WideVectors found{__builtin_cpu_supports("avx2") != 0,
                                   __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1")};
    switch (widestAllowed) {
    case StretchVectors::Widest:
        return found;
    case StretchVectors::UpToSse41:
        return {false, found.sse41};
    case StretchVectors::Sse2:
        break;
    }
    return {};
}

// Mixes `count` rows weighed in 256ths, eight pixels a step (Count: the
// number of rows when known when compiled, else 0); gives the number of
// pixels done, the rest being left to the caller.
template <int Count>
__attribute__((target("avx2"))) int mixRowsAvx2(const quint32 *const *rows, const quint16 *weights, int count,
                                                 quint32 *out, int width)
{
    if constexpr (Count > 0)
        count = Count;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(0x80);
    __m256i spread[StretchTapsMost];
    for (int k = 0; k < count; ++k)
        spread[k] = _mm256_set1_epi16(short(weights[k]));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i low = half, high = half;
        for (int k = 0; k < count; ++k) {
            const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(rows[k] + x));
            low = _mm256_add_epi16(low, _mm256_mullo_epi16(_mm256_unpacklo_epi8(pixels, zero), spread[k]));
            high = _mm256_add_epi16(high, _mm256_mullo_epi16(_mm256_unpackhi_epi8(pixels, zero), spread[k]));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + x),
                            _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8)));
    }
    return x;
}

// Two and three rows, the usual counts below a halving, with the rows and
// their weights held in registers.
__attribute__((target("avx2"))) int mixRowsAvx2(const quint32 *const *rows, const quint16 *weights, int count,
                                                 quint32 *out, int width)
{
    switch (count) {
    case 2:
        return mixRowsAvx2<2>(rows, weights, count, out, width);
    case 3:
        return mixRowsAvx2<3>(rows, weights, count, out, width);
    default:
        return mixRowsAvx2<0>(rows, weights, count, out, width);
    }
}

// One target pixel of two source pixels: a single byte shuffle lays the pair
// out channel by channel in 16-bit lanes for the multiply-add.
__attribute__((target("ssse3,sse4.1"))) inline __m128i weighedPair(const quint32 *from, const __m128i *weights)
{
    const __m128i byChannel = _mm_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
    const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(from));
    return _mm_madd_epi16(_mm_shuffle_epi8(pair, byChannel), _mm_load_si128(weights));
}

// Four sums of 256ths to pixels, rounded; they fit 16 bits unsigned.
__attribute__((target("ssse3,sse4.1"))) inline __m128i roundedPixels(__m128i first, __m128i second)
{
    return _mm_srli_epi16(_mm_adds_epu16(_mm_packus_epi32(first, second), _mm_set1_epi16(0x80)), 8);
}

// Columns of at most two source pixels, four target pixels a step.
__attribute__((target("ssse3,sse4.1"))) void stretchTwoTapsSse41(const quint32 *in, quint32 *out, int width,
                                                                  const int *firsts, const __m128i *weights)
{
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i low = roundedPixels(weighedPair(in + firsts[x], weights + x),
                                          weighedPair(in + firsts[x + 1], weights + x + 1));
        const __m128i high = roundedPixels(weighedPair(in + firsts[x + 2], weights + x + 2),
                                           weighedPair(in + firsts[x + 3], weights + x + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_packus_epi16(low, high));
    }
    for (; x < width; ++x) {
        const __m128i one = roundedPixels(weighedPair(in + firsts[x], weights + x), _mm_setzero_si128());
        out[x] = quint32(_mm_cvtsi128_si32(_mm_packus_epi16(one, one)));
    }
}

// Target pixels x and x + 4 of two source pixels each, as weighedPair does
// for one.
__attribute__((target("avx2"))) inline __m256i weighedPairsAvx2(const quint32 *in, const int *firsts,
                                                                 const __m256i *weights)
{
    const __m256i byChannel = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,
                                               0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in + firsts[0]));
    const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in + firsts[4]));
    const __m256i pairs = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    return _mm256_madd_epi16(_mm256_shuffle_epi8(pairs, byChannel), _mm256_loadu_si256(weights));
}

// Columns of at most two source pixels, eight target pixels a step: pixels
// x and x + 4 share a register, one in each half, so that the packs that
// follow give the eight in their order. Gives the number of pixels done.
__attribute__((target("avx2"))) int stretchTwoTapsAvx2(const quint32 *in, quint32 *out, int width, const int *firsts,
                                                        const __m256i *weights)
{
    const __m256i half = _mm256_set1_epi16(0x80);
    int x = 0;
    for (; x + 8 <= width; x += 8, weights += 4) {
        const __m256i first = _mm256_packus_epi32(weighedPairsAvx2(in, firsts + x, weights),
                                                  weighedPairsAvx2(in, firsts + x + 1, weights + 1));
        const __m256i second = _mm256_packus_epi32(weighedPairsAvx2(in, firsts + x + 2, weights + 2),
                                                   weighedPairsAvx2(in, firsts + x + 3, weights + 3));
        const __m256i rounded = _mm256_packus_epi16(_mm256_srli_epi16(_mm256_adds_epu16(first, half), 8),
                                                    _mm256_srli_epi16(_mm256_adds_epu16(second, half), 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + x), rounded);
    }
    return x;
}
#endif

// A downscale by area averaging (each target pixel the mean of the source
// area it covers, as Qt's smooth scaling does) done as the rows come out of the
// decoder: the source rows pass through a few rows of memory that stay in the
// cache, and only the target, written once, is screen-sized. Weights are in
// 256ths; a pixel's four channels are spread over the 16-bit lanes of one
// 64-bit word, so that one multiplication weighs all four.
class RowStretch
{
public:
    static constexpr int MaxTaps = StretchTapsMost;

    struct Taps
    {
        int first = 0;
        int count = 0;
        std::array<quint16, MaxTaps> weights{};
    };

    // What a stretch of source to target weighs: none when the sizes do not
    // suit it (the picture is then decoded whole and left to Qt's scaling).
    struct Plan
    {
        std::vector<Taps> columns, rows;
    };
    static std::optional<Plan> plan(QSize source, QSize target)
    {
        const bool fits = source != target && source.width() >= target.width()
            && source.height() >= target.height() && !target.isEmpty()
            && source.width() < (MaxTaps - 1) * target.width() && source.height() < (MaxTaps - 1) * target.height();
        if (!fits)
            return std::nullopt;
        std::optional<std::vector<Taps>> columns = taps(source.width(), target.width());
        std::optional<std::vector<Taps>> rows = taps(source.height(), target.height());
        if (!columns || !rows)
            return std::nullopt;
        return Plan{std::move(*columns), std::move(*rows)};
    }

    RowStretch(Plan plan, int sourceWidth, QImage target)
        : m_columns(std::move(plan.columns))
        , m_rows(std::move(plan.rows))
        , m_sourceWidth(sourceWidth)
        , m_target(std::move(target))
        , m_mixed(size_t(sourceWidth) + 1)
    {
#ifdef __SSE2__
        m_twoTaps = std::all_of(m_columns.begin(), m_columns.end(), [](const Taps &t) { return t.count <= 2; });
        m_pairWeights = pairWeights(m_columns, m_twoTaps);
#ifdef __GNUC__
        m_wide = wideVectors();
        if (m_twoTaps && m_wide.sse41) {
            m_firstColumns.reserve(m_columns.size());
            for (const Taps &taps : m_columns)
                m_firstColumns.push_back(taps.first);
        }
        if (m_twoTaps && m_wide.avx2) {
            // By eight columns: x and x + 4 side by side, then x + 1 and x + 5 …
            for (size_t x = 0; x + 8 <= m_pairWeights.size(); x += 8) {
                for (size_t k = 0; k < 4; ++k)
                    m_pairWeightsAvx2.push_back({m_pairWeights[x + k], m_pairWeights[x + k + 4]});
            }
        }
#endif
#endif
        int most = 1;
        for (const Taps &row : m_rows)
            most = std::max(most, row.count);
        m_ring.assign(size_t(most) * size_t(sourceWidth), 0);
        m_ringRows = most;
    }

    // Where the decoder writes source row number `row`.
    JSAMPROW rowBuffer(int row)
    {
        return reinterpret_cast<JSAMPROW>(m_ring.data() + size_t(row % m_ringRows) * size_t(m_sourceWidth));
    }

    // Source row `row` has been written: every target row it completes is made.
    void rowDone(int row)
    {
        while (m_nextRow < int(m_rows.size())) {
            const Taps &taps = m_rows[size_t(m_nextRow)];
            if (taps.first + taps.count - 1 > row)
                return;
            mixRows(taps);
            stretchRow(reinterpret_cast<quint32 *>(m_target.scanLine(m_nextRow)));
            ++m_nextRow;
        }
    }

    QImage take() { return std::move(m_target); }

private:
    static constexpr quint64 Lanes = 0x00ff00ff00ff00ffull;

    static quint64 spread(quint32 pixel) { return (quint64(pixel) | (quint64(pixel) << 24)) & Lanes; }
    static quint32 gather(quint64 lanes)
    {
        lanes = ((lanes + 0x0080008000800080ull) >> 8) & Lanes;
        return quint32(lanes | (lanes >> 24));
    }

    // For each of `to` target pixels, the source pixels under it and their
    // share of its area, in 256ths. Each share is the step between the
    // rounded running sums of the area before it and with it, so that no share
    // can be negative (a negative one, stored unsigned, overflows the 16-bit
    // sums) and the shares add up to 256 exactly; checked all the same: none
    // when a share fails.
    static std::optional<std::vector<Taps>> taps(int from, int to)
    {
        std::vector<Taps> result(static_cast<size_t>(to));
        const double scale = double(from) / double(to);
        for (int i = 0; i < to; ++i) {
            const double begin = i * scale;
            const double end = std::min(double(from), (i + 1) * scale);
            Taps &t = result[size_t(i)];
            t.first = int(begin);
            double covered = 0;
            int given = 0;
            for (int s = t.first; s < from && s < end && t.count < MaxTaps; ++s) {
                covered += std::min(end, s + 1.0) - std::max(begin, double(s));
                const bool last = s + 1 >= end || s + 1 >= from || t.count + 1 == MaxTaps;
                const int upTo = last ? 256 : std::min(256, int(std::lround(covered / (end - begin) * 256.0)));
                t.weights[size_t(t.count++)] = quint16(upTo - given);
                given = upTo;
            }
            // A sliver at the end that rounds to nothing is no row to wait for.
            while (t.count > 1 && t.weights[size_t(t.count - 1)] == 0)
                --t.count;
            int sum = 0;
            for (int k = 0; k < t.count; ++k)
                sum += t.weights[size_t(k)];
            if (sum != 256 || given != 256)
                return std::nullopt;
        }
        return result;
    }

    void mixRows(const Taps &taps)
    {
        const quint32 *rows[MaxTaps];
        for (int k = 0; k < taps.count; ++k)
            rows[k] = m_ring.data() + size_t((taps.first + k) % m_ringRows) * size_t(m_sourceWidth);
        quint32 *out = m_mixed.data();
        if (taps.count == 1) {
            std::memcpy(out, rows[0], size_t(m_sourceWidth) * sizeof(quint32));
            return;
        }
        int x = 0;
#if defined(__SSE2__) && defined(__GNUC__)
        if (m_wide.avx2)
            x = mixRowsAvx2(rows, taps.weights.data(), taps.count, out, m_sourceWidth);
#endif
#ifdef __SSE2__
        // Four pixels at a time, each channel in a 16-bit lane.
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(0x80);
        for (; x + 4 <= m_sourceWidth; x += 4) {
            __m128i low = half, high = half;
            for (int k = 0; k < taps.count; ++k) {
                const __m128i weight = _mm_set1_epi16(short(taps.weights[size_t(k)]));
                const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[k] + x));
                low = _mm_add_epi16(low, _mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), weight));
                high = _mm_add_epi16(high, _mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), weight));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x),
                             _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8)));
        }
#endif
        for (; x < m_sourceWidth; ++x) {
            quint64 sum = 0;
            for (int k = 0; k < taps.count; ++k)
                sum += spread(rows[k][x]) * taps.weights[size_t(k)];
            out[x] = gather(sum);
        }
    }

    void stretchRow(quint32 *out) const
    {
        const quint32 *in = m_mixed.data();
        const int width = int(m_columns.size());
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
#ifdef __GNUC__
        if (m_twoTaps && m_wide.sse41) {
            const auto *wideWeights = reinterpret_cast<const __m256i *>(m_pairWeightsAvx2.data());
            const int done = m_wide.avx2 ? stretchTwoTapsAvx2(in, out, width, m_firstColumns.data(), wideWeights) : 0;
            stretchTwoTapsSse41(in, out + done, width - done, m_firstColumns.data() + done,
                                reinterpret_cast<const __m128i *>(m_pairWeights.data() + done));
            return;
        }
#endif
        if (m_twoTaps) {
            // Two target pixels at a time. Each one's two source pixels are
            // interleaved by channel, so that one multiply-add of 16-bit lanes
            // gives its four weighed sums.
            const __m128i round = _mm_set1_epi32(0x80);
            const auto weighed = [&](int x) {
                const __m128i pixels = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in + m_columns[size_t(x)].first));
                const __m128i byChannel = _mm_unpacklo_epi8(pixels, _mm_srli_si128(pixels, 4));
                const __m128i sums = _mm_madd_epi16(_mm_unpacklo_epi8(byChannel, zero),
                                                    _mm_load_si128(reinterpret_cast<const __m128i *>(&m_pairWeights[size_t(x)])));
                return _mm_srli_epi32(_mm_add_epi32(sums, round), 8);
            };
            int x = 0;
            for (; x + 2 <= width; x += 2) {
                const __m128i two = _mm_packs_epi32(weighed(x), weighed(x + 1));
                _mm_storel_epi64(reinterpret_cast<__m128i *>(out + x), _mm_packus_epi16(two, zero));
            }
            if (x < width)
                out[x] = quint32(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(weighed(x), zero), zero)));
            return;
        }
        const __m128i half = _mm_set_epi16(0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80);
        const PairWeights *weights = m_pairWeights.data();
        for (int x = 0; x < width; ++x) {
            const Taps &taps = m_columns[size_t(x)];
            const quint32 *from = in + taps.first;
            // Two source pixels at a time, the first in the low lanes and the
            // second in the high; an odd last one meets a weight of 0.
            __m128i sum = half;
            for (int k = 0; k < taps.count; k += 2, ++weights) {
                const __m128i pixels = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(from + k));
                sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero),
                                                         _mm_load_si128(reinterpret_cast<const __m128i *>(weights))));
            }
            sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
            out[x] = quint32(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_srli_epi16(sum, 8), zero)));
        }
#else
        for (int x = 0; x < width; ++x) {
            const Taps &taps = m_columns[size_t(x)];
            const quint32 *from = in + taps.first;
            quint64 sum = 0;
            for (int k = 0; k < taps.count; ++k)
                sum += spread(from[k]) * taps.weights[size_t(k)];
            out[x] = gather(sum);
        }
#endif
    }

#ifdef __SSE2__
    // The columns' weights in pairs, each spread over the four channels' lanes.
    struct alignas(16) PairWeights
    {
        short lanes[8];
    };

    // twoTaps: every column has at most two, and its pair is laid out
    // channel by channel (first, second, first, second …).
    static std::vector<PairWeights> pairWeights(const std::vector<Taps> &columns, bool twoTaps)
    {
        std::vector<PairWeights> result;
        for (const Taps &taps : columns) {
            for (int k = 0; k < taps.count; k += 2) {
                const short first = short(taps.weights[size_t(k)]);
                const short second = k + 1 < taps.count ? short(taps.weights[size_t(k + 1)]) : short(0);
                if (twoTaps)
                    result.push_back({{first, second, first, second, first, second, first, second}});
                else
                    result.push_back({{first, first, first, first, second, second, second, second}});
            }
        }
        return result;
    }
#endif

    std::vector<Taps> m_columns, m_rows;
    int m_sourceWidth;
    QImage m_target;
    std::vector<quint32> m_ring;   // the last source rows, each at row % m_ringRows
    int m_ringRows = 1;
    std::vector<quint32> m_mixed;  // the target row's source rows mixed, at the source's width, and one spare
#ifdef __SSE2__
    std::vector<PairWeights> m_pairWeights;
    bool m_twoTaps = false;
#ifdef __GNUC__
    WideVectors m_wide;
    std::vector<int> m_firstColumns;   // each column's first source pixel, for the wide code
    struct PairWeightsAvx2
    {
        PairWeights low, high;
    };
    std::vector<PairWeightsAvx2> m_pairWeightsAvx2;
#endif
#endif
    int m_nextRow = 0;
};

struct Decoder
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    QImage image;
    std::vector<JSAMPLE> cmykRow;
    bool largePages = false;   // see decodeTarget
    QSize stretchTo;           // the size the picture is wanted at; empty: as decoded
    std::optional<RowStretch::Plan> stretchPlan;
    std::optional<RowStretch> stretch;
};

// How far decoding goes: the picture itself, or a check at the smallest size
// and the fastest settings. The check reads every marker and decodes every
// coefficient as the full decoding does; only the inverse transform and the
// upsampling, which cannot fail, are cut short.
enum class Pass { Picture, Check };

// Between setjmp and a longjmp out of libjpeg only this frame and libjpeg's own
// lie; everything that outlives a failure is in the Decoder.
bool decode(Decoder &d, const Source &source, QSize minSize, Pass pass)
{
    if (setjmp(d.errors.jump))
        return false;

    jpeg_create_decompress(&d.info);
    if (source.file)
        jpeg_stdio_src(&d.info, source.file);
    else
        jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char *>(source.bytes->constData()),
                     static_cast<unsigned long>(source.bytes->size()));
    jpeg_read_header(&d.info, TRUE);

    d.info.scale_denom = 8;
    if (pass == Pass::Check) {
        d.info.scale_num = 1;
        d.info.dct_method = JDCT_IFAST;
        d.info.do_fancy_upsampling = FALSE;
    } else {
        // Left at 8/8 when even the full size does not cover minSize.
        for (unsigned num = 1; num <= 8; ++num) {
            d.info.scale_num = num;
            jpeg_calc_output_dimensions(&d.info);
            if (int(d.info.output_width) >= minSize.width() && int(d.info.output_height) >= minSize.height())
                break;
        }
    }

    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        d.info.out_color_space = JCS_CMYK;
    else
        d.info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

    jpeg_start_decompress(&d.info);
    const int width = int(d.info.output_width);
    const int height = int(d.info.output_height);
    if (pass == Pass::Picture)
        d.stretchPlan = RowStretch::plan({width, height}, d.stretchTo);
    const bool stretched = d.stretchPlan.has_value();
    const QSize size = stretched ? d.stretchTo : QSize(width, height);
    d.image = decodeTarget(size.width(), size.height(), d.largePages);
    if (d.image.isNull()) {
        std::snprintf(d.errors.message, sizeof d.errors.message, "not enough memory for %d x %d pixels",
                      size.width(), size.height());
        return false;
    }
    if (stretched)
        d.stretch.emplace(std::move(*d.stretchPlan), width, std::move(d.image));
    if (cmyk)
        d.cmykRow.resize(size_t(width) * 4);

    while (d.info.output_scanline < d.info.output_height) {
        const int y = int(d.info.output_scanline);
        const auto rowAt = [&](int row) {
            return d.stretch ? d.stretch->rowBuffer(row) : d.image.scanLine(row);
        };
        int count = 1;
        if (cmyk) {
            JSAMPROW row = d.cmykRow.data();
            jpeg_read_scanlines(&d.info, &row, 1);
            auto *line = reinterpret_cast<quint32 *>(rowAt(y));
            for (int x = 0; x < width; ++x)
                line[x] = cmykToRgb(row + 4 * x, d.info.saw_Adobe_marker);
        } else {
            // Stretched rows come one at a time, into the stretch's few rows.
            JSAMPROW rows[16];
            count = d.stretch ? 1 : std::min(16, height - y);
            for (int i = 0; i < count; ++i)
                rows[i] = rowAt(y + i);
            count = int(jpeg_read_scanlines(&d.info, rows, JDIMENSION(count)));
        }
        if (d.stretch) {
            for (int i = 0; i < count; ++i)
                d.stretch->rowDone(y + i);
        }
        if (d.errors.truncated) {
            std::snprintf(d.errors.message, sizeof d.errors.message, "the file ends before the picture does");
            return false;
        }
    }
    jpeg_finish_decompress(&d.info);
    if (d.stretch)
        d.image = d.stretch->take();
    return true;
}

// Far more than any picture for a screen holds, even a large photograph's.
constexpr qint64 PictureSizeLimit = qint64(256) << 20;

// Reads the file whole; anything but a regular file, a file past the bound or
// a read error gives an error.
CheckedPicture readPictureFile(const QString &path)
{
    platform::WholeFile file = platform::readRegularFile(path, PictureSizeLimit);
    if (!file.ok())
        return {QByteArray(), QStringLiteral("%1: %2").arg(path, file.error)};
    return {std::move(file.bytes), QString()};
}

// stretchTo: the size wanted, which a larger picture is stretched to as it is
// decoded; empty to keep the decoded size.
PictureLoad decodeFrom(const Source &source, const QString &path, QSize minSize, Pass pass, bool largePages,
                       QSize stretchTo = QSize())
{
    PictureLoad result;
    Decoder d;
    d.largePages = largePages;
    d.stretchTo = stretchTo;
    std::memset(&d.info, 0, sizeof d.info);
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = errorExit;
    d.errors.base.emit_message = emitMessage;
    d.errors.message[0] = '\0';
    d.errors.truncated = false;

    const bool decoded = decode(d, source, minSize, pass);
    jpeg_destroy_decompress(&d.info);

    if (decoded)
        result.image = std::move(d.image);
    else
        result.error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(d.errors.message));
    return result;
}

// A picture smaller than the screen (or far larger) is stretched here; a
// larger one was stretched as it was decoded.
PictureLoad stretchToScreen(PictureLoad load, QSize screen)
{
    if (!load.ok() || load.image.size() == screen)
        return load;
    // Opaque pixels are the same bytes in both forms, and Qt's smooth scaling
    // gives the same pixels for them in either, but it has a vectorised path
    // only for the one with alpha.
    load.image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    load.image = load.image.scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    load.image.reinterpretAsFormat(QImage::Format_RGB32);
    return load;
}

PictureLoad decodeFile(const QString &path, QSize minSize, QSize stretchTo)
{
    // Streamed from the file: a copy of it in memory would be more fresh pages.
    QString error;
    const int fd = platform::openRegularFile(path, O_RDONLY, &error);
    if (fd < 0)
        return {QImage(), QStringLiteral("%1: %2").arg(path, error)};
    std::FILE *file = ::fdopen(fd, "rb");
    if (!file) {
        error = qt_error_string(errno);
        ::close(fd);
        return {QImage(), QStringLiteral("%1: %2").arg(path, error)};
    }
    // libjpeg asks for 4 KiB at a time; a larger buffer reads a photograph in
    // a few dozen calls instead of a thousand.
    std::setvbuf(file, nullptr, _IOFBF, size_t(64) << 10);
    PictureLoad load = decodeFrom(Source{nullptr, file}, path, minSize, Pass::Picture, true, stretchTo);
    std::fclose(file);
    return load;
}

} // namespace

void limitStretchVectors(StretchVectors widest)
{
#if defined(__SSE2__) && defined(__GNUC__)
    widestAllowed = widest;
#else
    Q_UNUSED(widest);
#endif
}

PictureLoad decodeJpeg(const QString &path, QSize minSize)
{
    return decodeFile(path, minSize, QSize());
}

PictureLoad loadPictureForScreen(const QString &path, QSize screen)
{
    if (screen.isEmpty())
        return {QImage(), QStringLiteral("%1: no screen to fit the picture to").arg(path)};
    return stretchToScreen(decodeFile(path, screen, screen), screen);
}

CheckedPicture checkPictureForScreen(const QString &path, QSize screen)
{
    if (screen.isEmpty())
        return {QByteArray(), QStringLiteral("%1: no screen to fit the picture to").arg(path)};
    return checkPicture(path);
}

CheckedPicture checkPicture(const QString &path)
{
    CheckedPicture file = readPictureFile(path);
    if (file.ok()) {
        // The check decodes at the smallest scale whatever the screen.
        const PictureLoad check = decodeFrom(Source{&file.bytes, nullptr}, path, QSize(), Pass::Check, false);
        if (!check.ok())
            file = {QByteArray(), check.error};
    }
    return file;
}

PictureLoad decodeCheckedPicture(CheckedPicture file, const QString &path, QSize screen)
{
    if (!file.ok())
        return {QImage(), file.error};
    PictureLoad load = decodeFrom(Source{&file.bytes, nullptr}, path, screen, Pass::Picture, true, screen);
    file.bytes = QByteArray();   // not kept through any later stretching, when memory use peaks
    return stretchToScreen(std::move(load), screen);
}

} // namespace saver
