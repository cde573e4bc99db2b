/*
 * Builds the About page from fixed-place labels: a large olive italic title, a bold tagline, and
 * three bold underlined links whose targets come from the install folder's links file.
 */
#include "configurator/window/AboutPage.h"

#include "configurator/window/FixedPlaces.h"

#include "widgets/linklabel/LinkLabel.h"
#include "widgets/plaintext/PlainLabel.h"

#include <QLabel>

namespace configurator {

namespace {

// Every link shares one look: bold, underlined, 13 pixels, 16 high at the given width, then
// widened so that a wider face does not cut its text.
LinkLabel *aboutLink(QWidget *parent, const QString &text, int x, int y, int width)
{
    auto *link = new LinkLabel(text, parent);
    QFont f = link->font();
    f.setBold(true);
    f.setUnderline(true);
    f.setPixelSize(13);
    link->setFont(f);
    place(link, x, y, width, 16);
    widened(link);
    return link;
}

} // namespace

AboutPage::AboutPage(const QString &installFolder, QWidget *parent)
    : QWidget(parent)
{
    auto *Label9 = place(new widgets::PlainLabel(QStringLiteral("Lexamore Tutor Screensaver  v. 2.6"), this), 48, 16, 471, 29);
    QFont title(QStringLiteral("Verdana"));
    title.setBold(true);
    title.setItalic(true);
    title.setPixelSize(24);
    Label9->setFont(title);
    Label9->setStyleSheet(QStringLiteral("color: #808000;"));
    widened(Label9);
    auto *Label13 = place(new widgets::PlainLabel(QStringLiteral("Learn new words while you work and while you rest."), this),
                          96, 56, 386, 13);
    QFont bold = Label13->font();
    bold.setBold(true);
    Label13->setFont(bold);
    widened(Label13);

    // The help page passed to every webPage call, used where the links file names no site.
    const QString help = QLatin1String(ConfiguratorHelp);
    VisitWebSite = aboutLink(this, QStringLiteral("Visit developer's website"), 351, 140, 175);
    VisitWebSite->setTarget(webPage(installFolder, QStringLiteral("/rus/?s=chp"), help));
    FeedBack = aboutLink(this, QStringLiteral("Send your feedback"), 351, 172, 140);
    FeedBack->setTarget(webPage(installFolder, QStringLiteral("/rus/feedback.php?s=cf"), help));
    Newsletter = aboutLink(this, QStringLiteral("Subscribe on Newsletter"), 351, 204, 169);
    // Only a query is appended here, with no path before it.
    Newsletter->setTarget(webPage(installFolder, QStringLiteral("?s=sub"), help));
}

} // namespace configurator
