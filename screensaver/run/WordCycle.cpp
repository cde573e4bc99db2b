#include "screensaver/run/WordCycle.h"

#include "screensaver/display/RenderLayer.h"
#include "screensaver/startup/SaverSettings.h"

#include "platform/WinColor.h"
#include "platform/LockWait.h"
#include "store/settings/ConfigIni.h"
#include "store/settings/WriteFailure.h"

#include <cstdlib>
#include <memory>

namespace saver {

namespace {

constexpr int MoveTolerance = 5;

} // namespace

WordCycle::WordCycle(SaverSettings &settings, QSize screen, QPoint startPoint, TickSource &ticks, RandomPick random,
                     store::CreateVoiceEnumerator createSpeech)
    : m_settings(settings)
    , m_screen(screen)
    , m_startPoint(startPoint)
    , m_random(random)
    , m_image(screen)
    , m_wordLayer(m_image.addLayer())
    , m_transLayer(m_image.addLayer())
    , m_vocabulary(random)
    , m_speech(settings.SayText, settings.CurVoice, std::move(createSpeech))
    , m_animation(screen, m_wordLayer, m_transLayer, *this, ticks, random)
{
}

void WordCycle::FormCreate(FirstFrame firstFrame, FirstPictureAhead *ahead, QThreadPool *fontThread)
{
    m_vocabulary.open(m_settings.VocabularyPath);
    m_image.setColor(platform::colorFromWin(m_settings.Scheme.ScreenColor));
    if (m_settings.ShowPict) {
        m_pictures.emplace(m_settings.PathToPic, m_settings.PictureList, m_settings.ChangePictAfter,
                           m_settings.PictCounter, m_screen, m_random);
        // Which picture shows, and every draw that takes, is settled here;
        // only its decoding runs on.
        m_firstPicture = m_pictures->startFirst(ahead);
    }
    m_animation.setWaitInterval(m_settings.WaitInterval);
    // The first word box's font look-up and drawing may run beside the
    // window's show, which takes longer.
    m_wordBoxThread = fontThread;
    m_animation.start();
    m_wordBoxThread = nullptr;
    if (firstFrame == FirstFrame::Wait)
        awaitFirstFrame();
}

bool WordCycle::awaitFirstFrame()
{
    const bool box = awaitWordBox();
    const bool picture = awaitPicture();
    return box || picture;
}

bool WordCycle::awaitWordBox()
{
    if (!m_firstWordBox.valid())
        return false;
    placeBox(m_wordLayer, m_firstWordBox.get());
    return true;
}

void WordCycle::TimerFirstTTimer()
{
    awaitWordBox();
    m_animation.TimerFirstTTimer();
}

void WordCycle::startSpeech()
{
    if (m_speechStarted || m_closed)
        return;
    m_speechStarted = true;
    // F4 before now has set speech up already, or switched it off.
    if (m_speech.SpeechState() != SaverSpeech::NotStarted)
        return;
    m_speech.InitSpeech();
    // The word on show was drawn before there was a voice to say it.
    if (!m_vocabulary.NoWords())
        m_speech.speakWord(m_vocabulary.WordText());
}

bool WordCycle::awaitPicture()
{
    if (!m_firstPicture.valid())
        return false;
    m_image.setPicture(m_firstPicture.get());
    return true;
}

void WordCycle::NextWord()
{
    if (m_settings.UseSchemeMode == 2) {
        m_settings.ReadScheme(m_settings.RandomSchemeName());
        m_image.setColor(platform::colorFromWin(m_settings.Scheme.ScreenColor));
    }
    if (m_pictures) {
        const QImage picture = m_pictures->next();
        if (!picture.isNull()) {
            awaitPicture();   // the first one, had it not come yet, must not cover this one later
            m_image.setPicture(picture);
        }
    }
    m_vocabulary.drawPair();
    // Only the word is spoken, never the translation.
    if (!m_vocabulary.NoWords())
        m_speech.speakWord(m_vocabulary.WordText());
}

void WordCycle::renderBox(Box box, int animKind)
{
    const store::TColorScheme &scheme = m_settings.Scheme;
    if (box == Box::Word) {
        const BoxStyle style{m_settings.Font1, scheme.TextColor1, scheme.BgColor1};
        if (m_wordBoxThread) {
            auto draw = std::make_shared<std::packaged_task<DrawnBox()>>(
                [text = m_vocabulary.WordText(), style, animKind, alfa = scheme.Alfa, screen = m_screen] {
                    return drawBox(text, style, animKind, alfa, screen);
                });
            m_firstWordBox = draw->get_future();
            m_wordBoxThread->start([draw] { (*draw)(); });
            return;
        }
        RenderLayer(m_wordLayer, m_vocabulary.WordText(), style, animKind, scheme.Alfa, m_screen);
    } else {
        RenderLayer(m_transLayer, m_vocabulary.TransText(), {m_settings.Font2, scheme.TextColor2, scheme.BgColor2},
                    animKind, scheme.Alfa, m_screen);
    }
}

int WordCycle::alfa() const
{
    return m_settings.Scheme.Alfa;
}

WordCycle::KeyAnswer WordCycle::FormKeyDown(int key)
{
    awaitWordBox();
    switch (key) {
    case Qt::Key_Pause:
        m_animation.togglePause();
        return KeyAnswer::Handled;
    case Qt::Key_F4:
        m_speech.toggle();
        return KeyAnswer::Handled;
    case Qt::Key_F8:
        learnWord();
        return KeyAnswer::Handled;
    default:
        return KeyAnswer::Close;
    }
}

void WordCycle::learnWord()
{
    // A mark the file did not take keeps the pair on show: moving on would
    // claim it learned.
    if (!m_vocabulary.learnCurrent())
        return;
    m_speech.silenceLearned();
    m_animation.restartWithNextPair();
}

bool WordCycle::FormMouseMove(QPoint position) const
{
    return std::abs(position.x() - m_startPoint.x()) > MoveTolerance
        || std::abs(position.y() - m_startPoint.y()) > MoveTolerance;
}

void WordCycle::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    m_animation.stop();
    m_firstPicture = {};
    m_firstWordBox = {};
    // One bound for every end write. Kept writes mean the file was held or
    // refused until now, a mark waited out its whole wait just before, say
    // (F8, then Escape): one short try, as for kept writes during the run,
    // so that the close does not wait the bound a second time.
    const platform::LockWait wait(m_vocabulary.hasKeptWrites() ? SaverVocabulary::ShortTry
                                                                : platform::lockWaitBound());
    m_vocabulary.close(wait);
    if (const QString vocabulary = m_vocabulary.unwritten(); !vocabulary.isEmpty())
        m_unwritten.append(vocabulary);
    // Only a write that was kept out (another program's lock, a full disk)
    // is said; other failures pass unsaid, as the saver is on its way out.
    const QString config = m_settings.configFile();
    if (const platform::IniWriteResult written = store::writeSayText(config, m_speech.SayText(), wait);
        written.keptOut())
        m_unwritten.append(store::lostSettingsItem(
            config, {QString::fromLatin1(store::config::SayText)},
            written.lockHeld ? QString::fromLatin1(platform::LockHeldReason) : written.reason));
}

bool WordCycle::retryRead()
{
    if (!m_vocabulary.waitingForFile())
        return false;
    awaitWordBox();
    if (m_vocabulary.retryRead() && !m_closed)
        m_animation.restartWithNextPair();
    return m_vocabulary.waitingForFile();
}

} // namespace saver
