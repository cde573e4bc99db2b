#include "tests/support/PlainTextCheck.h"

#include <QFile>
#include <QLabel>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plaintext {

QList<Case> hostileTexts(const QString &fifo)
{
    return {
        {"comparisons", QStringLiteral("a < b and c > d")},
        {"a bold tag", QStringLiteral("<b>x</b>")},
        {"a picture of a FIFO", QStringLiteral("<img src=\"%1\">").arg(fifo)},
        {"a heading", QStringLiteral("<h1>12</h1>")},
    };
}

WatchedFifo::WatchedFifo(QString path)
    : m_path(std::move(path))
{
    const QByteArray name = QFile::encodeName(m_path);
    m_made = ::mkfifo(name.constData(), 0600) == 0;
    if (!m_made)
        return;
    m_watch = std::thread([this, name] {
        while (!m_stop) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

WatchedFifo::~WatchedFifo()
{
    m_stop = true;
    if (m_watch.joinable())
        m_watch.join();
}

QString shownText(const QLabel &label)
{
    const Qt::TextFormat format = label.textFormat();
    const QString text = label.text();
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    if (format == Qt::MarkdownText)
        document.setMarkdown(text);
    else
        document.setHtml(text);
    return document.toPlainText();
}

void expectLabelsShowAsWritten(QWidget &root, const QList<Case> &texts, const char *where)
{
    QList<QLabel *> labels = root.findChildren<QLabel *>();
    if (auto *label = qobject_cast<QLabel *>(&root))
        labels.prepend(label);
    for (QLabel *label : std::as_const(labels)) {
        const QString own = label->text();
        for (const Case &c : texts) {
            label->setText(c.text);
            label->sizeHint();
            label->grab();
            EXPECT_EQ(shownText(*label).toStdString(), c.text.toStdString())
                << where << ": the label \"" << own.toStdString() << "\" (" << label->objectName().toStdString()
                << ") with " << c.name;
        }
        label->setText(own);
    }
}

} // namespace plaintext
