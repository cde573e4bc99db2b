/*
 * Applies OnPixelCombine to runs of pixels, with a scalar loop and, on x86, SSE2 and AVX2 versions
 * that give the same bytes. combineRowOver handles empty runs and the weights 0 and 255 with at
 * most one copy. It hands any other weight to blendRow, a function pointer chosen once at static
 * initialisation. That choice is AVX2 when the processor reports it, SSE2 otherwise on x86, and
 * the scalar loop elsewhere. Each vector version does whole blocks and passes its tail to the next
 * narrower one.
 */
#include "screensaver/display/PixelCombine.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SAVER_X86 1
#endif

namespace saver {

namespace {

// dst[i] := src[i] mixed into back[i]; back may be dst itself.
using RowFunction = void (*)(const quint32 *src, const quint32 *back, quint32 *dst, int n, int M);

void combineRowPlain(const quint32 *src, const quint32 *back, quint32 *dst, int n, int M)
{
    for (int i = 0; i < n; ++i) {
        // back[i] is read before dst[i] is written, so back may be dst.
        quint32 b = back[i];
        OnPixelCombine(src[i], b, M);
        dst[i] = b;
    }
}

#ifdef SAVER_X86
// The arithmetic of OnPixelCombine on 16-bit lanes: t = f*m + b*(255-m) + 128
// stays below 2^16, and (t + (t >> 8)) >> 8 is the exactly rounded t / 255.

void combineRowSse2(const quint32 *src, const quint32 *back, quint32 *dst, int n, int M)
{
    const __m128i m = _mm_set1_epi16(short(M));
    const __m128i inverse = _mm_set1_epi16(short(255 - M));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i zero = _mm_setzero_si128();
    const auto mix = [&](__m128i f, __m128i b) {
        const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(f, m), _mm_mullo_epi16(b, inverse)), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    int i = 0;
    // Each step takes four pixels in 128 bits. Unpacking against zero widens the first two pixels'
    // bytes to 16-bit lanes in lo and the last two in hi, and packing with unsigned saturation
    // narrows them back in order. Example for one channel with f = 255, b = 0, M = 128: t = 32768,
    // and (32768 + 128) >> 8 = 128.
    for (; i + 4 <= n; i += 4) {
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(back + i));
        const __m128i lo = mix(_mm_unpacklo_epi8(f, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(f, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_packus_epi16(lo, hi));
    }
    // The last n % 4 pixels, at most three, go through the scalar loop.
    combineRowPlain(src + i, back + i, dst + i, n - i, M);
}

__attribute__((target("avx2"))) void combineRowAvx2(const quint32 *src, const quint32 *back, quint32 *dst, int n,
                                                    int M)
{
    const __m256i m = _mm256_set1_epi16(short(M));
    const __m256i inverse = _mm256_set1_epi16(short(255 - M));
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i zero = _mm256_setzero_si256();
    const auto mix = [&](__m256i f, __m256i b) __attribute__((target("avx2"))) {
        const __m256i t =
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(f, m), _mm256_mullo_epi16(b, inverse)), half);
        return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    };
    int i = 0;
    // Unpacking and packing both work within 128-bit lanes, so pixels keep their order.
    for (; i + 8 <= n; i += 8) {
        const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(back + i));
        const __m256i lo = mix(_mm256_unpacklo_epi8(f, zero), _mm256_unpacklo_epi8(b, zero));
        const __m256i hi = mix(_mm256_unpackhi_epi8(f, zero), _mm256_unpackhi_epi8(b, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), _mm256_packus_epi16(lo, hi));
    }
    // The remaining pixels, at most seven: SSE2 takes four of them and the scalar loop the rest.
    combineRowSse2(src + i, back + i, dst + i, n - i, M);
}

RowFunction pickRowFunction()
{
    // __builtin_cpu_supports needs __builtin_cpu_init when called from a static initialiser such
    // as blendRow's, which may run before the runtime has set up its processor data.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? combineRowAvx2 : combineRowSse2;
}
#else
RowFunction pickRowFunction()
{
    return combineRowPlain;
}
#endif

const RowFunction blendRow = pickRowFunction();

} // namespace

void combineRow(const quint32 *src, quint32 *dst, int n, int M)
{
    combineRowOver(src, dst, dst, n, M);
}

void combineRowOver(const quint32 *src, const quint32 *back, quint32 *dst, int n, int M)
{
    if (n <= 0)
        return;
    // At weight 0 the result is back unchanged, so nothing is written when dst is back.
    if (M <= 0) {
        if (back != dst)
            std::memcpy(dst, back, size_t(n) * sizeof(quint32));
        return;
    }
    if (M >= 255) {
        std::memcpy(dst, src, size_t(n) * sizeof(quint32));
        return;
    }
    // Only weights 1 to 254 reach the mixing code, so 255 - M stays between 1 and 254.
    blendRow(src, back, dst, n, M);
}

} // namespace saver
