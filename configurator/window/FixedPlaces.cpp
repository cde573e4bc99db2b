/*
 * Small helpers that create the configurator's labels, buttons and spin boxes at fixed
 * coordinates, plus the window caption and the web-page lookup its pages share.
 */
#include "configurator/window/FixedPlaces.h"

#include "store/settings/LinksIni.h"
#include "widgets/plaintext/PlainLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace configurator {

QLabel *widened(QLabel *label)
{
    // Only ever grows: a label already wider than its text keeps its width, and the height never
    // changes.
    const int needed = label->sizeHint().width();
    if (needed > label->width())
        label->resize(needed, label->height());
    return label;
}

QLabel *label(QWidget *parent, const QString &text, int x, int y, bool bold)
{
    auto *l = new widgets::PlainLabel(text, parent);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // With no size given, place uses the label's size hint.
    return place(l, x, y);
}

QPushButton *button(QWidget *parent, const QString &text, int x, int y, int width, int height)
{
    return place(new QPushButton(text, parent), x, y, width, height);
}

QSpinBox *spin(QWidget *parent, int min, int max, int value)
{
    auto *s = new QSpinBox(parent);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

QString windowCaption()
{
    return QStringLiteral("Lexamore Tutor Screensaver Configurator");
}

QString webPage(const QString &installFolder, const QString &pathAndQuery, const QString &helpPage)
{
    // A fresh LinksIni is built for every call.
    return store::LinksIni(installFolder).webPage(store::LinksIni::Site::Home, pathAndQuery, helpPage);
}

} // namespace configurator
