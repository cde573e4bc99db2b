/*
 * Tests PictureCycle on small single-colour JPEG files in a temporary folder, with each random
 * pick scripted in a deque. They cover how many words a picture stays, how damaged, missing and
 * non-file entries are skipped, and whether a first picture decoded beside the set-up, or checked
 * ahead, takes the same draws and gives the same image as one loaded in place. Each file has one
 * colour, so the centre pixel of a result tells which picture was shown.
 */
#include "screensaver/run/PictureCycle.h"

#include "tests/jpeg/TestJpeg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

using namespace saver;

namespace {

// Each picture returned by the cycle has this size, as the first test checks.
const QSize Screen(640, 480);

class PictureCycleTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return folder.filePath(name); }

    void picture(const QString &name, QColor color)
    {
        // The file is smaller than Screen, so a result of Screen's size shows the cycle resized
        // it.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(test::writeJpeg(path(name), image));
    }
    // Only the first 200 bytes stay, so the file still exists but its data is cut short.
    void damage(const QString &name)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray head = file.read(200);
        file.resize(0);
        file.write(head);
    }

    PictureCycle cycle(const QStringList &names, int changePictAfter)
    {
        // The 1 is the starting PictCounter. As in the fixture, an empty deque draws 0, and a
        // value outside [0, count) fails the expectation.
        return PictureCycle(folder.path(), names, changePictAfter, 1, Screen, [this](int count) {
            const int value = draws.empty() ? 0 : draws.front();
            if (!draws.empty())
                draws.pop_front();
            EXPECT_TRUE(value >= 0 && value < count);
            return value;
        });
    }

    QTemporaryDir folder;
    std::deque<int> draws;
};

bool isColor(const QImage &image, QColor color)
{
    // A tolerance of 16 per channel is allowed, because JPEG compression shifts a flat colour
    // slightly.
    const QColor seen(image.pixel(Screen.width() / 2, Screen.height() / 2));
    return std::abs(seen.red() - color.red()) < 16 && std::abs(seen.green() - color.green()) < 16
        && std::abs(seen.blue() - color.blue()) < 16;
}

} // namespace

TEST_F(PictureCycleTest, ChangesEverySoManyWordsToAnotherPicture)
{
    picture(QStringLiteral("a.jpg"), Qt::red);
    picture(QStringLiteral("b.jpg"), Qt::green);
    picture(QStringLiteral("c.jpg"), Qt::blue);
    draws = {0, 0, 0, 2, 2, 1};
    PictureCycle pictures = cycle({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}, 3);
    const QImage first = pictures.first();
    EXPECT_EQ(first.size(), Screen);
    EXPECT_TRUE(isColor(first, Qt::red));

    // The first stays for two more words (the set-up's word counts), then a
    // different one is drawn: a, a again, then c.
    EXPECT_TRUE(pictures.next().isNull());
    // A null image from next() means no change: the picture on show stays.
    EXPECT_TRUE(pictures.next().isNull());
    EXPECT_TRUE(isColor(pictures.next(), Qt::blue));
    EXPECT_EQ(pictures.CurPicIndex(), 2);
    // After a change the counter is back at 1, so with changePictAfter 3 the next change comes two
    // words later. Its draws, 2 and then 1, take green: 2 is the picture on show, and that draw is
    // drawn past.
    EXPECT_EQ(pictures.PictCounter(), 1);
    EXPECT_TRUE(pictures.next().isNull());
    EXPECT_TRUE(pictures.next().isNull());
    EXPECT_TRUE(isColor(pictures.next(), Qt::green));
}

TEST_F(PictureCycleTest, APictureDamagedSinceTheStartIsSkippedAtItsChange)
{
    picture(QStringLiteral("a.jpg"), Qt::red);
    picture(QStringLiteral("b.jpg"), Qt::green);
    picture(QStringLiteral("c.jpg"), Qt::blue);
    draws = {0};
    PictureCycle pictures = cycle({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}, 1);
    ASSERT_TRUE(isColor(pictures.first(), Qt::red));
    damage(QStringLiteral("b.jpg"));
    QFile::remove(path(QStringLiteral("c.jpg")));

    // Draw 1 meets b, which is cut, and draw 2 meets c, which is gone. With no loadable picture
    // found, the index stays on a.
    draws = {1, 2};
    EXPECT_TRUE(pictures.next().isNull());
    EXPECT_EQ(pictures.CurPicIndex(), 0);
    // Both stay skipped without another attempt.
    EXPECT_TRUE(pictures.next().isNull());
    EXPECT_TRUE(draws.empty());
}

TEST_F(PictureCycleTest, NoLoadablePictureLeavesTheScreenColour)
{
    // A folder named like a JPEG, a cut file and a name with no file: three ways for a load to
    // fail.
    QDir(folder.path()).mkdir(QStringLiteral("folder.jpg"));
    picture(QStringLiteral("cut.jpg"), Qt::red);
    damage(QStringLiteral("cut.jpg"));
    PictureCycle pictures = cycle({QStringLiteral("cut.jpg"), QStringLiteral("folder.jpg"),
                                   QStringLiteral("gone.jpg")}, 1);
    draws = {0, 1, 2};
    // Each entry fails, so there is no image and the index is -1, which leaves the screen colour
    // on show.
    EXPECT_TRUE(pictures.first().isNull());
    EXPECT_EQ(pictures.CurPicIndex(), -1);
    EXPECT_TRUE(pictures.next().isNull());
}

// The first picture decoded beside the set-up takes the same draws, skips the
// same files and shows the same picture as the one loaded in place.
TEST_F(PictureCycleTest, TheFirstPictureStartedBesideMatchesTheOneLoadedInPlace)
{
    QDir(folder.path()).mkdir(QStringLiteral("folder.jpg"));
    picture(QStringLiteral("cut.jpg"), Qt::red);
    damage(QStringLiteral("cut.jpg"));
    picture(QStringLiteral("good.jpg"), Qt::blue);
    const QStringList names = {QStringLiteral("cut.jpg"), QStringLiteral("folder.jpg"), QStringLiteral("gone.jpg"),
                               QStringLiteral("good.jpg")};
    // For each row: the scripted draws, the index expected after the first picture, and whether
    // every bad file was drawn before good.jpg.
    const struct { const char *name; std::deque<int> draws; int index; bool allBadTried; } rows[] = {
        {"every bad one first", {0, 1, 2, 3}, 3, true},
        {"the good one at once", {3}, 3, false},
        {"a bad one drawn again is drawn past", {2, 2, 0, 3}, 3, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        draws = row.draws;
        PictureCycle inPlace = cycle(names, 1);
        const QImage expected = inPlace.first();
        // These are the draws the in-place load left, to compare with those left once startFirst
        // returns.
        const std::deque<int> left = draws;

        draws = row.draws;
        PictureCycle beside = cycle(names, 1);
        std::future<QImage> picture = beside.startFirst();
        EXPECT_EQ(draws, left) << "every draw is made before startFirst returns";
        EXPECT_EQ(beside.CurPicIndex(), row.index);
        EXPECT_EQ(picture.get(), expected);
        if (row.allBadTried) {
            // The skipped files stay skipped: the change has nothing else to take.
            EXPECT_TRUE(beside.next().isNull());
            EXPECT_EQ(beside.CurPicIndex(), row.index);
        }
    }

    // With only bad files, the future yields a null image, and all three draws are still spent
    // before it returns.
    draws = {0, 1, 2};
    PictureCycle none = cycle({QStringLiteral("cut.jpg"), QStringLiteral("folder.jpg"), QStringLiteral("gone.jpg")}, 1);
    EXPECT_TRUE(none.startFirst().get().isNull());
    EXPECT_EQ(none.CurPicIndex(), -1);
    EXPECT_TRUE(draws.empty());
}

// A picture checked ahead stands for the first draw: taken when it checked
// well, skipped when not, and of no account once it is off the list.
TEST_F(PictureCycleTest, AFirstPictureCheckedAheadStandsForTheFirstDraw)
{
    picture(QStringLiteral("cut.jpg"), Qt::red);
    damage(QStringLiteral("cut.jpg"));
    picture(QStringLiteral("good.jpg"), Qt::blue);
    picture(QStringLiteral("green.jpg"), Qt::green);
    picture(QStringLiteral("unlisted.jpg"), Qt::green);
    const QStringList names = {QStringLiteral("cut.jpg"), QStringLiteral("good.jpg"), QStringLiteral("green.jpg")};
    // ahead names the file checked before the cycle starts. In the damaged row, draw 0 meets
    // cut.jpg, already skipped, and draw 2 takes green.jpg.
    const struct { const char *name; QString ahead; std::deque<int> draws; int index; QColor color; } rows[] = {
        {"checked well: no draw", QStringLiteral("good.jpg"), {}, 1, Qt::blue},
        {"damaged: skipped, then drawn past", QStringLiteral("cut.jpg"), {0, 2}, 2, Qt::green},
        {"no longer listed: drawn as without", QStringLiteral("unlisted.jpg"), {1}, 1, Qt::blue},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        draws = row.draws;
        PictureCycle pictures = cycle(names, 1);
        FirstPictureAhead ahead([file = path(row.ahead)] { return file; });
        std::future<QImage> first = pictures.startFirst(&ahead);
        // Each row spends exactly its scripted draws; a good file checked ahead needs none.
        EXPECT_TRUE(draws.empty());
        EXPECT_EQ(pictures.CurPicIndex(), row.index);
        EXPECT_TRUE(isColor(first.get(), row.color));
    }
}
