/*
 * Builds the About box from the install folder's links.ini. It shows two centred lines with the
 * name, version and date, then the mail, home page and download links stacked under them, and an
 * OK button that closes the box.
 */
#include "panel/window/CAboutDlg.h"

#include "store/settings/LinksIni.h"
#include "widgets/linklabel/LinkLabel.h"
#include "widgets/plaintext/PlainLabel.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Centres the text and returns the same pointer, so a new label can be wrapped inside an addWidget
// call.
QLabel *centred(QLabel *label)
{
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(const QString &installFolder, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About LxBackground Panel"));
    const store::LinksIni links(installFolder);

    const QString mail = links.mail({});
    const QString address = mail.mid(int(qstrlen("mailto:")));
    const QString download = links.webPage(store::LinksIni::Site::Download, QStringLiteral("/?s=bpa"),
                                           QStringLiteral("panel.html"));
    const QUrl downloadUrl(download);
    // A scheme of http or https, in any case, labels the link by its host. Any other target, such
    // as a local file, gets the fixed text instead.
    const bool downloadIsWeb = downloadUrl.scheme().startsWith(QLatin1String("http"), Qt::CaseInsensitive);

    m_linkMail = new LinkLabel(address.isEmpty() ? QStringLiteral("Write to us") : address, this);
    m_linkMail->setTarget(mail);
    m_linkHome = new LinkLabel(QStringLiteral("Lexamore Home Page"), this);
    m_linkHome->setTarget(
        links.webPage(store::LinksIni::Site::Home, QStringLiteral("/?s=bpa"), QStringLiteral("panel.html")));
    m_linkDownload = new LinkLabel(downloadIsWeb ? downloadUrl.host() : QStringLiteral("Software downloads"), this);
    m_linkDownload->setTarget(download);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(centred(new widgets::PlainLabel(QStringLiteral("Lexamore Background Panel"), this)));
    auto *version = centred(new widgets::PlainLabel(this));
    version->setText(QStringLiteral("Version ") + QStringLiteral("2.2") + QStringLiteral(",  ")
                     + QStringLiteral("November 14'05"));
    version->setObjectName(QStringLiteral("version"));
    layout->addWidget(version);
    layout->addSpacing(12);
    for (LinkLabel *link : {m_linkMail, m_linkHome, m_linkDownload}) {
        link->setAlignment(Qt::AlignHCenter);
        layout->addWidget(link);
    }
    layout->addSpacing(12);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    // Enter closes the box, as OK does; a link takes it only once tabbed to.
    ok->setFocus();
    // Only accepted is connected, since OK is the only button. Esc still closes the box through
    // QDialog's own reject.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(260);
}
