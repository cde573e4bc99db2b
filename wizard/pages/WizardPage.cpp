/*
 * Gives the wizard's pages their fonts, their dialog-unit geometry and helpers for fixed-place
 * labels and pictures. Each page measures the dialog font once into a DialogUnits, and every
 * units() rectangle goes through it, so all controls scale with that font. Next reaches
 * OnWizardNext() through validatePage(), and a page that writes settings returns reportWrite()'s
 * answer.
 */
#include "wizard/pages/WizardPage.h"

#include "platform/MessageBox.h"
#include "store/settings/WriteFailure.h"
#include "widgets/plaintext/PlainLabel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

namespace wizard {

QFont titleFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

QFont textFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

QFont dialogFont()
{
    return QFont(QStringLiteral("MS Sans Serif"), 8);
}

DialogUnits::DialogUnits(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The 52 letters are divided by 26, so an advance of 312 gives round(12 + 1) / 2 = 6.5 and
    // then m_x = 6.5 / 4 = 1.625.
    const double averageWidth = std::round(metrics.horizontalAdvance(sample) / 26.0 + 1) / 2.0;
    // A font that measures zero keeps the default scales.
    if (averageWidth > 0 && metrics.height() > 0) {
        m_x = averageWidth / 4.0;
        m_y = std::round(metrics.height()) / 8.0;
    }
}

QRect DialogUnits::rect(int x, int y, int width, int height) const
{
    // Each value is scaled and rounded on its own, half away from zero: 109 units at 1.5 give 164
    // pixels.
    const auto px = [](double units, double scale) { return int(std::lround(units * scale)); };
    return QRect(px(x, m_x), px(y, m_y), px(width, m_x), px(height, m_y));
}

WizardPage::WizardPage(const WizardFolders &folders, int widthUnits, int heightUnits, QWidget *parent)
    : QWizardPage(parent)
    , m_folders(folders)
    , m_units(dialogFont())
{
    setFont(dialogFont());
    // The controls stand at fixed places; a fixed spacer gives the sheet the
    // template's size.
    const QSize size = m_units.rect(0, 0, widthUnits, heightUnits).size();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacerItem(new QSpacerItem(size.width(), size.height(), QSizePolicy::Fixed, QSizePolicy::Fixed));
}

void WizardPage::activate()
{
    // The flag is raised first, so OnInitDialog runs at most once per page.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    OnSetActive();
}

QLabel *WizardPage::addLabel(const QString &text, QRect place, Qt::Alignment alignment)
{
    auto *label = new widgets::PlainLabel(text, this);
    label->setGeometry(place);
    label->setWordWrap(true);
    // Top alignment is always added, so wrapped text starts at the top of its box.
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

QLabel *WizardPage::addPicture(const QPixmap &picture, QRect place)
{
    auto *label = new widgets::PlainLabel(this);
    label->setGeometry(place);
    label->setPixmap(picture.scaled(place.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

bool WizardPage::reportWrite(const QString &file, const platform::IniWriteResult &result)
{
    if (result.written())
        return true;
    platform::showMessage(store::writeFailureText(file, result), QLatin1String(ApplicationName),
                          platform::MessageIcon::Error, platform::MessageButtons::Ok);
    return false;
}

} // namespace wizard
