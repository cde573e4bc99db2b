#pragma once

#include <QString>
#include <QWidget>

class LinkLabel;

namespace configurator {

// The About page: the title, the credit line and the links to the web site.
class AboutPage : public QWidget
{
    Q_OBJECT

public:
    // The install folder's links file gives the links' targets.
    explicit AboutPage(const QString &installFolder, QWidget *parent = nullptr);

    LinkLabel *VisitWebSite = nullptr;
    LinkLabel *FeedBack = nullptr;
    LinkLabel *Newsletter = nullptr;
};

} // namespace configurator
