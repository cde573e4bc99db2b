#pragma once

#include "panel/display/WordLayout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// The panel's picture: background, middle line and both texts, drawn into a
// buffer that always has the window's size. Painting only copies it.
namespace panel {

// Qt's font metrics: the advance of the line and the font's height.
class QtTextMeasurer : public TextMeasurer
{
public:
    QSize extent(const QString &face, int pixelHeight, const QString &text) const override;
    QString elided(const QString &face, int pixelHeight, const QString &text, int width) const override;
};

// Weight 400, no italic, the face and the character height of the choice.
QFont panelFont(const FontChoice &choice);

class WordPicture
{
public:
    explicit WordPicture(const TextMeasurer &measurer);

    void setColors(const QColor &text, const QColor &background);
    void setFaces(const QString &face1, const QString &face2);

    // Lays the texts out anew for the size and draws everything; the buffer
    // takes the size first.
    void render(QSize client, const QString &word, const QString &translation);

    const QImage &image() const { return m_image; }
    const WordLayout &layout() const { return m_layout; }

private:
    const TextMeasurer &m_measurer;
    QImage m_image;
    WordLayout m_layout;
    FontChoice m_current{QStringLiteral("MS Shell Dlg"), 14};
    QString m_face1 = QStringLiteral("MS Shell Dlg");
    QString m_face2 = QStringLiteral("MS Shell Dlg");
    QColor m_text = Qt::white;
    QColor m_background = QColor(0x80, 0x00, 0xff);
};

} // namespace panel
