/*
 * Keeps a screen-sized image of a background and stacked bitmap layers up to date area by area.
 * Each layer setter compares the new value with the stored one. On a change it marks both the
 * rectangle the layer last covered and the one it covers now, so a moved box is erased where it
 * was. LayeredImage clips these marks into one dirty region and reports each of them to the change
 * handler. compose() takes that region and repaints each of its rectangles into the frame with
 * paint(). paint() builds every row from the picture or the colour, then mixes in, in creation
 * order, the layers that cross that row.
 */
#include "screensaver/display/LayeredImage.h"

#include "screensaver/display/PixelCombine.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace saver {

namespace {

// std::nearbyint in the default rounding mode sends halves to the even neighbour: 10.5 gives 10,
// 11.5 gives 12.
int roundCoordinate(qreal value)
{
    return int(std::nearbyint(value));
}

} // namespace

void BitmapLayer::setLocation(const QRectF &location)
{
    if (location == m_location)
        return;
    m_location = location;
    invalidate();
}

void BitmapLayer::setMasterAlpha(int alpha)
{
    if (alpha == m_masterAlpha)
        return;
    m_masterAlpha = alpha;
    invalidate();
}

void BitmapLayer::changed()
{
    invalidate();
}

QRect BitmapLayer::paintRect() const
{
    const int left = roundCoordinate(m_location.left());
    const int top = roundCoordinate(m_location.top());
    // The width is capped by both the bitmap and the rounded location. A bitmap 80 wide at a
    // location from 10.4 to 110.4 gives left 10 and width min(80, 110 - 10) = 80. An empty or
    // inverted location gives a width of 0 or less, and so a null rect.
    const int width = std::min(m_bitmap.width(), roundCoordinate(m_location.right()) - left);
    const int height = std::min(m_bitmap.height(), roundCoordinate(m_location.bottom()) - top);
    if (width <= 0 || height <= 0)
        return QRect();
    return QRect(left, top, width, height);
}

void BitmapLayer::invalidate()
{
    // A layer that was hidden has a null m_shownRect, which markDirty drops after clipping, so
    // only the new area is marked.
    const QRect now = paintRect();
    m_owner.markDirty(m_shownRect);
    m_owner.markDirty(now);
    m_shownRect = now;
}

LayeredImage::LayeredImage(QSize size)
    : m_size(size)
{
}

LayeredImage::~LayeredImage() = default;

void LayeredImage::setColor(QColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    // Behind a picture the colour is never shown, so only a colour-only image needs repainting.
    if (m_picture.isNull())
        invalidate();
}

void LayeredImage::setPicture(const QImage &picture)
{
    if (picture.isNull()) {
        m_picture = QImage();
    } else {
        QImage fitted = picture.size() == size()
            ? picture
            : picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // paint() copies picture rows with memcpy into an RGB32 or premultiplied target, so the
        // picture must hold 32-bit pixels of that layout.
        m_picture = fitted.format() == QImage::Format_RGB32
            ? fitted
            : fitted.convertToFormat(QImage::Format_RGB32);
    }
    invalidate();
}

BitmapLayer &LayeredImage::addLayer()
{
    // Each layer sits behind its own pointer, so the references handed out stay valid as the
    // vector grows.
    m_layers.push_back(std::unique_ptr<BitmapLayer>(new BitmapLayer(*this)));
    return *m_layers.back();
}

void LayeredImage::setChangeHandler(std::function<void(const QRect &)> handler)
{
    m_changeHandler = std::move(handler);
}

void LayeredImage::markDirty(const QRect &rect)
{
    // Clipping to the image keeps empty or outside rectangles out of the region and away from the
    // handler.
    const QRect clipped = rect & QRect(QPoint(0, 0), m_size);
    if (clipped.isEmpty())
        return;
    m_dirty += clipped;
    if (m_changeHandler)
        m_changeHandler(clipped);
}

QRegion LayeredImage::takeChanges()
{
    QRegion done;
    // Swapping leaves m_dirty empty, so each change is returned by one call only.
    done.swap(m_dirty);
    return done;
}

QRegion LayeredImage::compose()
{
    QRegion done = takeChanges();
    if (m_frame.isNull()) {
        // Made at the first use only: a window that paints straight into its
        // own surface never needs a second screen-sized image.
        m_frame = QImage(m_size, QImage::Format_RGB32);
        // A new frame's pixels are undefined, so the first call paints all of it, whatever was
        // marked.
        done = QRegion(m_frame.rect());
    }
    // The rectangles of a QRegion do not overlap, so each pixel is painted once.
    for (const QRect &rect : done)
        paint(m_frame, rect);
    return done;
}

void LayeredImage::paint(QImage &target, const QRect &area) const
{
    Q_ASSERT(target.format() == QImage::Format_RGB32 || target.format() == QImage::Format_ARGB32_Premultiplied);
    const QRect rect = area & target.rect() & QRect(QPoint(0, 0), m_size);
    if (rect.isEmpty())
        return;

    struct Part
    {
        const QImage *bitmap;
        QRect rect;   // within the target
        QPoint origin;  // the bitmap's top-left in the target
        int alpha;
    };
    // On the stack: this runs for every changed area of every frame.
    QVarLengthArray<Part, 4> parts;
    for (const auto &layer : m_layers) {
        if (layer->masterAlpha() <= 0)
            continue;
        // paintRect's top-left is the bitmap's top-left, so it serves as the origin for reading
        // bitmap rows even where the part is clipped.
        const QRect shown = layer->paintRect();
        const QRect part = shown & rect;
        if (!part.isEmpty())
            parts.push_back(Part{&layer->bitmap().image(), part, shown.topLeft(), layer->masterAlpha()});
    }

    // rgb() gives the colour with full alpha, 0xffRRGGBB.
    const quint32 fill = m_color.rgb();
    const auto copyPicture = [&](quint32 *row, int y, int left, int width) {
        if (width > 0)
            std::memcpy(row + (left - rect.left()),
                        reinterpret_cast<const quint32 *>(m_picture.constScanLine(y)) + left,
                        size_t(width) * sizeof(quint32));
    };
    const auto boxPixels = [](const Part &part, int y) {
        return reinterpret_cast<const quint32 *>(part.bitmap->constScanLine(y - part.origin.y()))
            + (part.rect.left() - part.origin.x());
    };
    // Row by row while the row is in cache. Over a picture the lowest layer on
    // the row is mixed with the picture's pixels straight into the target, so
    // that the target's pixels beneath it are written once, not copied first
    // and then read and written again; the layers above it mix in place.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(target.scanLine(y)) + rect.left();
        // This is the first part in creation order that covers this row. Every later part covering
        // the row lies above it, so mixing those after it keeps the layer order.
        const Part *lowest = nullptr;
        for (const Part &part : parts) {
            if (y >= part.rect.top() && y <= part.rect.bottom()) {
                lowest = &part;
                break;
            }
        }
        if (m_picture.isNull()) {
            // Without a picture the row is filled with the colour, and every layer, the lowest
            // too, mixes over it in place.
            std::fill(row, row + rect.width(), fill);
            lowest = nullptr;
        } else if (!lowest) {
            copyPicture(row, y, rect.left(), rect.width());
        } else {
            const QRect &under = lowest->rect;
            // Take a rect spanning x 0 to 99 and under spanning 20 to 59. The picture fills 0..19,
            // the mix writes 20..59 from picture and box, and the picture fills 60..99 (width 99 -
            // 59 = 40).
            copyPicture(row, y, rect.left(), under.left() - rect.left());
            combineRowOver(boxPixels(*lowest, y),
                           reinterpret_cast<const quint32 *>(m_picture.constScanLine(y)) + under.left(),
                           row + (under.left() - rect.left()), under.width(), lowest->alpha);
            copyPicture(row, y, under.right() + 1, rect.right() - under.right());
        }
        for (const Part &part : parts) {
            if (&part == lowest || y < part.rect.top() || y > part.rect.bottom())
                continue;
            combineRow(boxPixels(part, y), row + (part.rect.left() - rect.left()), part.rect.width(), part.alpha);
        }
    }
}

} // namespace saver
