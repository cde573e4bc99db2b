/*
 * Builds labels fixed to plain text. plainToolTip returns text that Qt would not take as rich text
 * unchanged, and wraps anything else, HTML-escaped, in a paragraph that keeps its whitespace.
 */
#include "widgets/plaintext/PlainLabel.h"

#include <QTextDocument>

namespace widgets {

PlainLabel::PlainLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

PlainLabel::PlainLabel(QWidget *parent)
    : PlainLabel(QString(), parent)
{
}

QString plainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace widgets
