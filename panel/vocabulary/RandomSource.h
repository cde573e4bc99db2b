#pragma once

#include <QRandomGenerator>

// Where the panel's random choices come from, so that tests can give them.
namespace panel {

class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A value from 0 to n - 1, each with the same chance; 0 when n is 0.
    virtual quint32 bounded(quint32 n) = 0;
};

// The program's source: seeded once per run from the system's generator, so
// that panels started in the same second still choose differently.
class SystemRandomSource : public RandomSource
{
public:
    SystemRandomSource() : m_generator(QRandomGenerator::global()->generate()) {}
    quint32 bounded(quint32 n) override { return n == 0 ? 0 : m_generator.bounded(n); }

private:
    QRandomGenerator m_generator;
};

} // namespace panel
