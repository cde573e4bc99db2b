#pragma once

#include "screensaver/display/LayeredImage.h"
#include "screensaver/display/RenderLayer.h"
#include "screensaver/run/PictureCycle.h"
#include "screensaver/startup/RandomPick.h"
#include "screensaver/run/SaverSpeech.h"
#include "screensaver/run/SaverVocabulary.h"
#include "screensaver/display/WordAnimation.h"

#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QThreadPool>

#include <future>
#include <optional>

// Everything of a saver run but its window: the vocabulary, the pictures, the
// colour scheme, speech, the animation of the two boxes, what the keys and
// the pointer do, and the write-backs of the close.
namespace saver {

class SaverSettings;

class WordCycle final : public AnimationHost
{
public:
    // settings read already; startPoint the pointer's position when the run
    // began, in screen pixels (the window starts at the screen's origin).
    WordCycle(SaverSettings &settings, QSize screen, QPoint startPoint, TickSource &ticks, RandomPick random,
              store::CreateVoiceEnumerator createSpeech);

    // The set-up from the vocabulary on: the file and its pairs, the screen
    // colour and the first picture, and the first pair entering. The first
    // picture is decoded beside the rest, and the first word box is drawn on
    // fontThread when one is given. With FirstFrame::Later either may still
    // be on its way when this returns: awaitFirstFrame() puts them into
    // image(), and every later call of the cycle the box first. Before that
    // image() shows the screen colour. A first picture checked ahead goes to
    // PictureCycle::startFirst.
    enum class FirstFrame { Wait, Later };
    void FormCreate(FirstFrame firstFrame = FirstFrame::Wait, FirstPictureAhead *ahead = nullptr,
                    QThreadPool *fontThread = nullptr);
    // Waits for the first picture and the first word box, those still to
    // come, and puts them into image(); true when it did so now.
    bool awaitFirstFrame();
    // Sets speech up and says the word on show, when speech is on; until then
    // no word is spoken. Runs once, and not after the close.
    void startSpeech();

    // One tick of the animation's clock.
    void TimerFirstTTimer();

    enum class KeyAnswer { Handled, Close };
    // Pause freezes or resumes, F4 switches speech, F8 takes the word as
    // learned; any other key, a modifier alone included, closes. key is a Qt::Key.
    KeyAnswer FormKeyDown(int key);

    // Whether the pointer, now at this screen position, has moved far enough
    // to close: more than 5 pixels from the start on either axis.
    bool FormMouseMove(QPoint position) const;

    // The close's write-backs, all within one write wait: the animation
    // stops, the kept marks and showcount, the file is closed, SayText goes
    // into config.ini. Runs once.
    void FormClose();
    bool isClosed() const { return m_closed; }
    // What the close could not write, one item per file, for the line the
    // saver leaves on standard error.
    const QStringList &unwrittenAtClose() const { return m_unwritten; }

    // The vocabulary is read again while another program holds it at the
    // start; once read, the next pair enters. True while still waiting.
    bool retryRead();

    LayeredImage &image() { return m_image; }
    const SaverVocabulary &vocabulary() const { return m_vocabulary; }
    const SaverSpeech &speech() const { return m_speech; }
    const WordAnimation &animation() const { return m_animation; }
    const std::optional<PictureCycle> &pictures() const { return m_pictures; }
    BitmapLayer &wordLayer() { return m_wordLayer; }
    BitmapLayer &transLayer() { return m_transLayer; }

    void NextWord() override;
    void renderBox(Box box, int animKind) override;
    int alfa() const override;

private:
    void learnWord();
    bool awaitPicture();
    bool awaitWordBox();

    SaverSettings &m_settings;
    QSize m_screen;
    QPoint m_startPoint;
    RandomPick m_random;
    LayeredImage m_image;
    BitmapLayer &m_wordLayer;
    BitmapLayer &m_transLayer;
    SaverVocabulary m_vocabulary;
    SaverSpeech m_speech;
    std::optional<PictureCycle> m_pictures;
    std::future<QImage> m_firstPicture;
    QThreadPool *m_wordBoxThread = nullptr;   // only while the first pair enters
    std::future<DrawnBox> m_firstWordBox;
    WordAnimation m_animation;
    bool m_closed = false;
    bool m_speechStarted = false;
    QStringList m_unwritten;
};

} // namespace saver
