/*
 * Builds three pages that only show text and pictures: a welcome, a summary of the product's
 * parts, and a page on the background panel. Each constructor places labels and a picture through
 * WizardPage helpers and keeps pointers to the labels whose font or text changes. OnSetActive sets
 * the title and text fonts again each time the page is shown. Two pages start one label with a
 * short caption and replace it with the full text on each activation.
 */
#include "wizard/pages/InformationPages.h"

#include "wizard/pages/WizardPictures.h"

#include <QLabel>

namespace wizard {

CMyPropertyPage1::CMyPropertyPage1(const WizardFolders &folders, QWidget *parent)
    : WizardPage(folders, 344, 190, parent)
{
    m_title = addLabel(QStringLiteral("Welcome to the wizard for configuring and getting acquainted with "
                                      "Lexamore Tutor Screensaver!"),
                       units(83, 16, 235, 38), Qt::AlignHCenter);
    // The caption keeps the spaces around its blank line as written.
    m_text = addLabel(QStringLiteral("This wizard will allow you to configure Lexamore Tutor Screensaver according "
                                     "to your preferences and to get acquainted with the main methods of working "
                                     "with the program. \n\n Click Next to continue."),
                      units(134, 70, 204, 60));
    addPicture(logoPicture(), units(3, 59, 121, 77));
}

void CMyPropertyPage1::OnSetActive()
{
    m_title->setFont(titleFont());
    m_text->setFont(textFont());
}

CMyPropertyPage2::CMyPropertyPage2(const WizardFolders &folders, QWidget *parent)
    : WizardPage(folders, 345, 191, parent)
{
    m_title = addLabel(QStringLiteral("What is Lexamore Tutor Screensaver?"), units(15, 6, 234, 17), Qt::AlignHCenter);
    m_text = addLabel(QStringLiteral("Lexamore Tutor Screensaver is a software complex consisting of four main parts:"),
                      units(132, 29, 207, 23));
    addPicture(logoPicture(), units(3, 59, 121, 77));
    // Labels that are not stored keep the font they were created with, since OnSetActive only
    // changes m_title and m_text.
    addLabel(QStringLiteral("Lexamore Tutor Screensaver is a screensaver that will help you learn any foreign "
                            "language. "),
             units(131, 58, 207, 21));
    // fromUtf8 is used because the text holds a typographic apostrophe.
    addLabel(QString::fromUtf8("Lexamore Tutor Background Panel is a program that will teach you a foreign "
                               "language when you\u2019re working"),
             units(131, 83, 207, 21));
    addLabel(QStringLiteral("Configurator is a program for customizing the parameters of Lexamore Tutor "
                            "Screensaver."),
             units(131, 117, 207, 21));
    // Only a short caption at first; OnSetActive replaces it with the full text.
    m_builder = addLabel(QStringLiteral("Lx VBuilder is a program"), units(5, 149, 332, 36));
}

void CMyPropertyPage2::OnSetActive()
{
    m_title->setFont(titleFont());
    m_text->setFont(textFont());
    // Set on every activation, so the constructor's short caption shows only before the first one.
    m_builder->setText(QStringLiteral(
        "Lx VBuilder is a program for editing or creating user dictionaries. You can create your own dictionaries "
        "that include words you need most of all. Thereby, the efficiency of learning is increased. You can either "
        "type dictionaries right in the program or convert text files typed before."));
}

CMyPropertyPage4::CMyPropertyPage4(const WizardFolders &folders, QWidget *parent)
    : WizardPage(folders, 343, 190, parent)
{
    m_title = addLabel(QStringLiteral("What is Lexamore Tutor Background Panel?"), units(41, 9, 227, 15),
                       Qt::AlignHCenter);
    m_text = addLabel(QString::fromUtf8("Lexamore Tutor Background Panel is a program that will teach you a foreign "
                                        "language when you\u2019re working with your computer. "),
                      units(13, 36, 321, 26));
    // Short caption at first; OnSetActive puts the full description in its place.
    m_more = addLabel(QStringLiteral("A small toolbar"), units(13, 61, 321, 41));
    // This page shows the panel's picture; the other two show the logo.
    addPicture(panelPicture(), units(5, 121, 333, 61));
}

void CMyPropertyPage4::OnSetActive()
{
    m_title->setFont(titleFont());
    m_text->setFont(textFont());
    m_more->setText(QString::fromUtf8(
        "A small toolbar on the screen will show you a foreign word and its translation, and you\u2019ll just glance "
        "at it now and then and memorize new words. LxBP can pronounce words using the TTS technology. You can "
        "customize background and text color and the duration of displaying words. And what\u2019s more important, "
        "it\u2019s very easy to mark words you have already learned."));
}

} // namespace wizard
