#pragma once

#include <QDialog>

class LinkLabel;

// The panel's About box: name, version and date, and three links (the contact
// mail, the home page, the download site) from links.ini.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    // installFolder ends in '/'.
    explicit CAboutDlg(const QString &installFolder, QWidget *parent = nullptr);

    LinkLabel *mailLink() const { return m_linkMail; }
    LinkLabel *homeLink() const { return m_linkHome; }
    LinkLabel *downloadLink() const { return m_linkDownload; }

private:
    LinkLabel *m_linkDownload = nullptr;
    LinkLabel *m_linkHome = nullptr;
    LinkLabel *m_linkMail = nullptr;
};
