#pragma once

#include <QtGlobal>

// The blend of a text box over what lies beneath it. Each of the four 8-bit
// channels of the pixel beneath becomes the mix of the box pixel and itself,
// weighted M/255 for the box pixel; the box pixel's own alpha plays no part,
// so a box is exactly as opaque as its layer's MasterAlpha says.
namespace saver {

// B := F mixed into B with weight M; M of 0 (or less) keeps B, 255 or more gives F.
inline void OnPixelCombine(quint32 F, quint32 &B, int M)
{
    if (M <= 0)
        return;
    if (M >= 255) {
        B = F;
        return;
    }
    const quint32 m = quint32(M);
    // Red/blue and alpha/green travel two channels to a word; each product stays
    // below 2^16, so the halves never spill into each other.
    quint32 rb = (F & 0x00ff00ffu) * m + (B & 0x00ff00ffu) * (255 - m) + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    quint32 ag = ((F >> 8) & 0x00ff00ffu) * m + ((B >> 8) & 0x00ff00ffu) * (255 - m) + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    B = rb | ag;
}

// OnPixelCombine over a run of n pixels: dst[i] := src[i] mixed into dst[i].
void combineRow(const quint32 *src, quint32 *dst, int n, int M);

// The same mix into other pixels: dst[i] := src[i] mixed into back[i], so that
// what lies beneath is read where it is and dst written once. back may be dst
// (then it is combineRow); otherwise the runs must not overlap.
void combineRowOver(const quint32 *src, const quint32 *back, quint32 *dst, int n, int M);

} // namespace saver
