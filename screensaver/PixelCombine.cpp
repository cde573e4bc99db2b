/*
 * Blends n 32-bit pixels from src into dst, weighting src by M out of 255 on each 8-bit channel. M
 * of 0 or less leaves dst as it is, and 255 or more copies src. With SSE2, four pixels at a time
 * are widened to 16-bit lanes and mixed there; OnPixelCombine finishes the remaining pixels.
 */
#include "screensaver/PixelCombine.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace saver {

void combineRow(const quint32 *src, quint32 *dst, int n, int M)
{
    if (M <= 0 || n <= 0)
        return;
    if (M >= 255) {
        std::memcpy(dst, src, size_t(n) * sizeof(quint32));
        return;
    }
    int i = 0;
#ifdef __SSE2__
    // The same arithmetic as OnPixelCombine, eight channels to a register.
    const __m128i m = _mm_set1_epi16(short(M));
    const __m128i inverse = _mm_set1_epi16(short(255 - M));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i zero = _mm_setzero_si128();
    const auto mix = [&](__m128i f, __m128i b) {
        __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(f, m), _mm_mullo_epi16(b, inverse)), half);
        // (t + (t >> 8)) >> 8 divides by 255 with rounding: f = 255, b = 0, M = 128 gives t =
        // 32768 and (32768 + 128) >> 8 = 128. The largest t, 255·255 + 128 = 65153, still fits an
        // unsigned 16-bit lane.
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + i));
        const __m128i lo = mix(_mm_unpacklo_epi8(f, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(f, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        OnPixelCombine(src[i], dst[i], M);
}

} // namespace saver
