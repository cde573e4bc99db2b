#include "builder/window/TfAbout.h"

#include "widgets/linklabel/LinkLabel.h"
#include "widgets/plaintext/PlainLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace builder {

namespace {

// A web address is shown as it is; the installed help page that stands in for
// an address no packager has filled in is shown by name.
QString linkCaption(const QString &target, const QString &fallback)
{
    const QUrl url(target);
    return url.scheme().startsWith(QLatin1String("http")) ? target : fallback;
}

QLabel *placed(QLabel *label, int left, int top)
{
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

TfAbout::TfAbout(const QString &productLink, const QString &makerLink, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfAbout"));
    setWindowTitle(QStringLiteral("About Lexamore Vocabulary Builder"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 10));

    auto *title = new widgets::PlainLabel(QStringLiteral("Lexamore Tutor Vocabulary Builder"), this);
    QFont titleFont = font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: #008000"));
    placed(title, 31, 16);
    // Fonts substituted for the design's may be wider: the box grows, never clips.
    setFixedSize(std::max(319, title->x() + title->width() + 31), 193);
    placed(new widgets::PlainLabel(QStringLiteral("Version 2.6  4 February 2008"), this), 123, 48);
    placed(new widgets::PlainLabel(QStringLiteral("Word lists for Lexamore Tutor,"), this), 31, 72);
    placed(new widgets::PlainLabel(QStringLiteral("typed or imported."), this), 103, 96);

    QFont linkFont = font();
    linkFont.setBold(true);
    auto *product = new LinkLabel(linkCaption(productLink, QStringLiteral("Home page")), this);
    product->setObjectName(QStringLiteral("TntLabel5"));
    product->setTarget(productLink);
    product->setFont(linkFont);
    placed(product, 23, 136)->setFixedWidth(std::min(product->width(), 195));
    auto *maker = new LinkLabel(linkCaption(makerLink, QStringLiteral("The makers")), this);
    maker->setObjectName(QStringLiteral("TntLabel6"));
    maker->setTarget(makerLink);
    maker->setFont(linkFont);
    placed(maker, 23, 160)->setFixedWidth(std::min(maker->width(), 195));

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    ok->setGeometry(223, 144, 75, 23);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Enter on a focused link would open it instead of closing the box.
    ok->setFocus();
}

} // namespace builder
