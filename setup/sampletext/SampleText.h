#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>
#include <utility>

// The text form of a sample vocabulary kept in the repository (samples/README.md):
// a header of description values, an empty line, then "word<TAB>translation"
// lines. make_samples turns it into a vocabulary file.
namespace setup {

struct SampleText
{
    QString description;
    QString shortDescription;
    QString author;
    QString email;
    QString url;
    QVector<std::pair<QString, QString>> pairs;
};

// nullopt with a message ("line 12: ...") when the text breaks the format.
std::optional<SampleText> parseSampleText(const QByteArray &utf8, QString *error);

} // namespace setup
