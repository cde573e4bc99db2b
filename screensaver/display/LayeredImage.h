#pragma once

#include "screensaver/display/Bitmap32.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

// A screen-sized picture with floating bitmap layers over it: the background
// (a picture stretched over the whole image, or a plain colour where there is
// none), then each layer in creation order, blended by its MasterAlpha with
// OnPixelCombine. Every change marks the area it touches; compose() redraws
// only those areas into the frame.
namespace saver {

class LayeredImage;

class BitmapLayer
{
public:
    BitmapLayer(const BitmapLayer &) = delete;
    BitmapLayer &operator=(const BitmapLayer &) = delete;

    // In image pixels. The bitmap is drawn unscaled with its top-left corner at
    // the location's (rounded) top-left, and no further than the location's
    // right and bottom edges; an empty location hides the layer.
    const QRectF &location() const { return m_location; }
    void setLocation(const QRectF &location);

    // The blend weight: 0 (or less) invisible, 255 (or more) opaque.
    int masterAlpha() const { return m_masterAlpha; }
    void setMasterAlpha(int alpha);

    const Bitmap32 &bitmap() const { return m_bitmap; }
    // Draw on the bitmap through this, then call changed().
    Bitmap32 &bitmap() { return m_bitmap; }
    void changed();

    // Where the layer is drawn, in image pixels.
    QRect paintRect() const;

private:
    friend class LayeredImage;
    explicit BitmapLayer(LayeredImage &owner) : m_owner(owner) {}
    void invalidate();

    LayeredImage &m_owner;
    Bitmap32 m_bitmap;
    QRectF m_location;
    int m_masterAlpha = 255;
    QRect m_shownRect;   // the area the layer covered when last marked
};

class LayeredImage
{
public:
    explicit LayeredImage(QSize size);
    LayeredImage(const LayeredImage &) = delete;
    LayeredImage &operator=(const LayeredImage &) = delete;
    ~LayeredImage();

    QSize size() const { return m_size; }

    QColor color() const { return m_color; }
    void setColor(QColor color);

    // A null image removes the picture. Any other is stretched to size() here,
    // once, so that frames only copy it; pass one of that size to skip it.
    void setPicture(const QImage &picture);
    bool hasPicture() const { return !m_picture.isNull(); }
    const QImage &picture() const { return m_picture; }

    // A new layer above every earlier one, owned by the image; empty location.
    BitmapLayer &addLayer();

    // Called with each area that a change marks, so that a window can schedule
    // its repaint; compose() before painting brings frame() up to date.
    void setChangeHandler(std::function<void(const QRect &)> handler);

    // Redraws what changed since the last call into frame(); returns that area
    // (the whole image at the first call, which makes the frame).
    QRegion compose();
    void invalidate() { markDirty(QRect(QPoint(0, 0), size())); }
    // Null until the first compose().
    const QImage &frame() const { return m_frame; }

    // What changed since the last compose() or takeChanges(), forgotten: for a
    // window that paints the changed areas with paint() into a surface of its
    // own and needs no frame.
    QRegion takeChanges();

    // Composes rect afresh into target (of size(), Format_RGB32, or
    // Format_ARGB32_Premultiplied, which opaque pixels fill alike).
    void paint(QImage &target, const QRect &rect) const;

private:
    friend class BitmapLayer;
    void markDirty(const QRect &rect);

    QSize m_size;
    QImage m_frame;
    QImage m_picture;
    QColor m_color = Qt::black;
    std::vector<std::unique_ptr<BitmapLayer>> m_layers;
    QRegion m_dirty;
    std::function<void(const QRect &)> m_changeHandler;
};

} // namespace saver
