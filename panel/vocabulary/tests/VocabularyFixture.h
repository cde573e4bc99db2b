#pragma once

#include "panel/vocabulary/RandomSource.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace panel::test {

// One Data row; nullopt is NULL.
struct Row
{
    std::optional<QByteArray> text1;
    std::optional<QByteArray> text2;
    int active = 1;
};

// Writes a vocabulary file with tables Data and Desc (showcount 0).
void writeVocabulary(const QString &path, const std::vector<Row> &rows);

int countActive(const QString &path);
QByteArray showCount(const QString &path);

// Answers the given values in turn (each taken modulo n), then 0.
class ScriptedRandom : public RandomSource
{
public:
    ScriptedRandom(std::initializer_list<quint32> values = {}) : m_values(values) {}
    void push(quint32 value) { m_values.push_back(value); }
    quint32 bounded(quint32 n) override
    {
        ++calls;
        lastBound = n;
        if (n == 0)
            return 0;
        quint32 v = 0;
        if (!m_values.empty()) {
            v = m_values.front();
            m_values.pop_front();
        }
        return v % n;
    }
    int calls = 0;
    quint32 lastBound = 0;   // the n of the last call

private:
    std::deque<quint32> m_values;
};

} // namespace panel::test
