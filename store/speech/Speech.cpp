/*
 * Loads espeak-ng at run time into one process-wide Espeak object, which resolves the library's
 * entry points into EspeakApi, initialises the library once and keeps the voice list read at that
 * start. SpeechWarmUp and SpeechEnumerator::create both reach Espeak::start under its mutex, so
 * whichever runs first does the work and the other finds it done. An enumerator holds a copy of
 * the voice names and identifiers, and each engine it selects keeps one identifier. Because the
 * library has a single current voice, an engine reloads its voice before queuing text. The synth
 * callback counts synthesised samples and aborts synthesis while speech is dropped.
 */
#include "store/speech/Speech.h"

#include "platform/Library.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <type_traits>
#include <mutex>

namespace store {

namespace {

// Entry points typed with decltype of the header's own declarations, so every call through these
// pointers is checked against the library's prototypes.
struct EspeakApi
{
    decltype(&espeak_ng_InitializePath) initializePath = nullptr;
    decltype(&espeak_ng_Initialize) initialize = nullptr;
    decltype(&espeak_ng_InitializeOutput) initializeOutput = nullptr;
    decltype(&espeak_ng_ClearErrorContext) clearErrorContext = nullptr;
    decltype(&espeak_ng_GetSampleRate) getSampleRate = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_ListVoices) listVoices = nullptr;
    decltype(&espeak_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&espeak_GetCurrentVoice) getCurrentVoice = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
    decltype(&espeak_Cancel) cancel = nullptr;
    decltype(&espeak_IsPlaying) isPlaying = nullptr;

    // The && chain stops at the first missing symbol, leaving later members null; bind only copies
    // a fully resolved set into Espeak::api.
    bool resolve(platform::ModuleHandle library)
    {
        const auto find = [library](auto &function, const char *name) {
            // function is a reference to a member, so remove_reference gives the pointer type to
            // cast the looked-up address to.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                platform::procAddress(library, name));
            return function != nullptr;
        };
        return find(initializePath, "espeak_ng_InitializePath") && find(initialize, "espeak_ng_Initialize")
            && find(initializeOutput, "espeak_ng_InitializeOutput")
            && find(clearErrorContext, "espeak_ng_ClearErrorContext")
            && find(getSampleRate, "espeak_ng_GetSampleRate")
            && find(setSynthCallback, "espeak_SetSynthCallback") && find(listVoices, "espeak_ListVoices")
            && find(setVoiceByName, "espeak_SetVoiceByName") && find(getCurrentVoice, "espeak_GetCurrentVoice")
            && find(synth, "espeak_Synth") && find(cancel, "espeak_Cancel") && find(isPlaying, "espeak_IsPlaying");
    }
};

// Running total of samples passed to the callback over the whole process, never reset; callers
// measure by taking differences.
std::atomic<qint64> g_samples{0};
// Set while speech is dropped: the library finishes the current text before it
// looks at a stop request unless the callback asks it to stop.
std::atomic<bool> g_dropping{false};

// Returning 1 asks espeak-ng to abort the current synthesis, which is how drop stops a text
// mid-way; null or empty buffers add nothing.
int onSynthesised(short *wave, int sampleCount, espeak_EVENT *)
{
    if (g_dropping)
        return 1;
    if (wave && sampleCount > 0)
        g_samples += sampleCount;
    return 0;
}

// Without a sound server or device the library's playback reports errors on
// every text; such a machine gets silent synthesis instead.
bool soundOutputAvailable()
{
    // Checked in order: an explicit PulseAudio server, the per-user PulseAudio socket, the
    // system-wide socket, the OSS device, then ALSA.
    if (qEnvironmentVariableIsSet("PULSE_SERVER"))
        return true;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QFile::exists(runtimeDir + QStringLiteral("/pulse/native")))
        return true;
    if (QFile::exists(QStringLiteral("/run/pulse/native")) || QFile::exists(QStringLiteral("/dev/dsp")))
        return true;
    // ALSA playback nodes are named like pcmC0D0p; QDir::System is needed because device nodes are
    // not regular files.
    return !QDir(QStringLiteral("/dev/snd"))
                .entryList({QStringLiteral("pcmC*p")}, QDir::System | QDir::Files)
                .isEmpty();
}

// The one espeak-ng of the process. It is never shut down: the library cannot
// be initialised a second time reliably, and its own thread may still run
// while the process ends.
class Espeak
{
public:
    // Leaked on purpose so no destructor runs at exit while the library's thread may still run;
    // the function-local static is initialised once even under concurrent first calls.
    static Espeak &instance()
    {
        static Espeak *espeak = new Espeak;
        return *espeak;
    }

    std::mutex mutex;
    EspeakApi api;

    // All below under the mutex.
    bool isStarted() const { return m_initialised; }

    // Caller holds the mutex. Binding comes first, so a different library file fails even after a
    // start. Once started, a later set-up succeeds only if output and data path match: started
    // with Memory, a request for Playback returns false.
    bool start(const SpeechSetup &setup)
    {
        if (!bind(setup.libraryName))
            return false;
        if (m_initialised)
            return setup.output == m_setup.output && setup.dataPath == m_setup.dataPath;
        const QByteArray dataPath = QFile::encodeName(setup.dataPath);
        // An empty path is passed as null so the library picks its own data folder.
        api.initializePath(dataPath.isEmpty() ? nullptr : dataPath.constData());
        espeak_ng_ERROR_CONTEXT context = nullptr;
        const espeak_ng_STATUS status = api.initialize(&context);
        // The error context is freed whether or not initialisation failed.
        if (context)
            api.clearErrorContext(&context);
        if (status != ENS_OK)
            return false;
        // Playback is requested but no sound output exists, so mode 0 is used: no audio, samples
        // only reach the callback.
        const bool playback = setup.output == SpeechOutput::Playback && soundOutputAvailable();
        const auto mode = playback ? ENOUTPUT_MODE_SPEAK_AUDIO : espeak_ng_OUTPUT_MODE(0);
        if (api.initializeOutput(mode, 0, nullptr) != ENS_OK)
            return false;
        api.setSynthCallback(&onSynthesised);
        // Set only once every step has passed, so a failed start, such as an empty data folder,
        // lets a later create try again.
        m_initialised = true;
        m_setup = setup;
        listVoices();
        return true;
    }

    // Only after a start; before it, start lists the voices itself.
    void relistVoices()
    {
        if (m_initialised)
            listVoices();
    }

    const QStringList &voiceNames() const { return m_voiceNames; }
    const std::vector<QByteArray> &voiceIdentifiers() const { return m_voiceIdentifiers; }

    // Caller holds the mutex. The cached identifier skips the library call when the voice is
    // already loaded; it is cleared before the attempt so a failed load leaves nothing cached and
    // the next call retries.
    bool load(const QByteArray &identifier)
    {
        if (identifier == m_loadedVoice)
            return true;
        drop();   // changing the voice under running speech is not safe
        m_loadedVoice.clear();
        if (api.setVoiceByName(identifier.constData()) != EE_OK)
            return false;
        m_loadedVoice = identifier;
        return true;
    }

    // The flag makes the callback abort the text being synthesised while cancel drops the queue;
    // it is cleared afterwards so later speech is counted again.
    void drop()
    {
        g_dropping = true;
        api.cancel();
        g_dropping = false;
    }

private:
    // Succeeds when nothing is bound yet and all entry points resolve, or when the handle loaded
    // equals the one already bound; any other library file fails.
    bool bind(const QString &libraryName)
    {
        platform::ModuleHandle library = platform::loadLibrary(libraryName);
        if (!library)
            return false;
        if (m_library) {
            // Loading the same file again only counts a reference.
            platform::freeLibrary(library);
            return library == m_library;
        }
        // Resolved into a local so a library lacking entry points leaves api untouched.
        EspeakApi found;
        if (!found.resolve(library)) {
            platform::freeLibrary(library);
            return false;
        }
        m_library = library;
        api = found;
        return true;
    }

    // Listed at the start: every enumerator of the run shows the same voices
    // in the same order, until a caller asks for the folder to be read again.
    // The library rescans its voice folders on every unfiltered list call.
    void listVoices()
    {
        m_voiceNames.clear();
        m_voiceIdentifiers.clear();
        // The array ends with a null entry. Voices lacking a name or identifier are skipped so
        // both lists stay parallel: names[i] belongs to identifiers[i].
        for (const espeak_VOICE **voice = api.listVoices(nullptr); voice && *voice; ++voice) {
            if (!(*voice)->name || !(*voice)->identifier)
                continue;
            m_voiceNames.append(QString::fromUtf8((*voice)->name));
            m_voiceIdentifiers.emplace_back((*voice)->identifier);
        }
    }

    platform::ModuleHandle m_library = nullptr;
    bool m_initialised = false;
    // The set-up of the successful start, compared by later starts.
    SpeechSetup m_setup;
    QStringList m_voiceNames;
    std::vector<QByteArray> m_voiceIdentifiers;
    // Identifier the library was last told to load; empty when none or after a failed load.
    QByteArray m_loadedVoice;
};

// Escapes the UTF-8 bytes one by one: bytes of multi-byte characters are all at least 0x80, so
// they never match the five ASCII cases and pass through; "a<b" becomes "a&lt;b".
void appendEscaped(QByteArray &out, QStringView text)
{
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
}

} // namespace

SpeechSetup defaultSpeechSetup()
{
    SpeechSetup setup;
    // An empty variable keeps the default library name.
    if (const QString library = qEnvironmentVariable("LEXAMORE_ESPEAK_LIBRARY"); !library.isEmpty())
        setup.libraryName = library;
    // Any value other than exactly "memory" keeps playback.
    if (qEnvironmentVariable("LEXAMORE_SPEECH_OUTPUT") == QLatin1String("memory"))
        setup.output = SpeechOutput::Memory;
    return setup;
}

// indexOf compares whole names, case-sensitively, and returns the first match; on no match the
// last index is used, and for an empty list size minus one gives -1.
int voicePositionExactOrLast(const QStringList &modeNames, const QString &curVoice)
{
    const qsizetype exact = modeNames.indexOf(curVoice);
    return int(exact >= 0 ? exact : modeNames.size() - 1);
}

QByteArray taggedTextToSsml(const QString &tagged)
{
    // Matches a backslash, "pau=" in any case, one to nine digits and a closing backslash;
    // "\Pau=x\" or "\Pau=\" does not match and is escaped as plain text.
    static const QRegularExpression pause(QStringLiteral("\\\\pau=([0-9]{1,9})\\\\"),
                                          QRegularExpression::CaseInsensitiveOption);
    QByteArray ssml;
    qsizetype done = 0;
    // Each stretch between tags is escaped and each tag becomes a break: "word.\Pau=2000\word."
    // gives "word.", then <break time="2000ms"/>, then "word.".
    for (const QRegularExpressionMatch &match : pause.globalMatch(tagged)) {
        appendEscaped(ssml, QStringView(tagged).mid(done, match.capturedStart() - done));
        // The capture holds only ASCII digits, so its Latin-1 form is exact.
        ssml += "<break time=\"" + match.captured(1).toLatin1() + "ms\"/>";
        done = match.capturedEnd();
    }
    appendEscaped(ssml, QStringView(tagged).mid(done));
    return ssml;
}

// The thread starts in the member initialiser. The set-up is copied into the lambda, so the
// caller's set-up may go away. The lock is released before done runs, so done may itself call
// SpeechEnumerator::create without deadlock; start's result is ignored because create repeats the
// check.
SpeechWarmUp::SpeechWarmUp(const SpeechSetup &setup, std::function<void()> done)
    : m_thread([setup, done = std::move(done)] {
        {
            Espeak &espeak = Espeak::instance();
            const std::lock_guard lock(espeak.mutex);
            espeak.start(setup);
        }
        if (done)
            done();
    })
{
}

SpeechWarmUp::~SpeechWarmUp()
{
    // Joining here keeps done's captures in use only while the warm-up object lives.
    m_thread.join();
}

SpeechEnumerator::SpeechEnumerator(QStringList names, std::vector<QByteArray> identifiers)
    : m_names(std::move(names))
    , m_identifiers(std::move(identifiers))
{
}

// The lock covers start and the copy of the lists, so a concurrent relist cannot change them
// half-way. On the first start, ReadAgain needs no relist because start has just listed.
std::unique_ptr<SpeechEnumerator> SpeechEnumerator::create(const SpeechSetup &setup, VoiceListing listing)
{
    Espeak &espeak = Espeak::instance();
    const std::lock_guard lock(espeak.mutex);
    const bool firstStart = !espeak.isStarted();
    if (!espeak.start(setup))
        return nullptr;
    if (listing == VoiceListing::ReadAgain && !firstStart)
        espeak.relistVoices();
    // An engine that lists no voice is still an engine: its callers tell "no
    // voice" from "no engine" (the list is empty, and no position selects).
    return std::unique_ptr<SpeechEnumerator>(new SpeechEnumerator(espeak.voiceNames(), espeak.voiceIdentifiers()));
}

std::unique_ptr<SpeechEngine> SpeechEnumerator::select(int position) const
{
    // Checked before locking; any position of an empty list is rejected.
    if (position < 0 || position >= m_names.size())
        return nullptr;
    Espeak &espeak = Espeak::instance();
    const std::lock_guard lock(espeak.mutex);
    // The voice is loaded now, so a voice that cannot be loaded gives no engine.
    if (!espeak.load(m_identifiers[size_t(position)]))
        return nullptr;
    return std::unique_ptr<SpeechEngine>(new SpeechEngine(m_names[position], m_identifiers[size_t(position)]));
}

SpeechEngine::SpeechEngine(QString name, QByteArray identifier)
    : m_name(std::move(name))
    , m_identifier(std::move(identifier))
{
}

SpeechEngine::~SpeechEngine()
{
    // drop acts on the shared library, so this also silences speech queued by other engines.
    audioReset();
}

// Text must be UTF-8 and null-terminated; size plus one passes the terminator. Synthesis starts at
// character position 0 with no end position, and a failed load or synth is silent.
void SpeechEngine::queue(const QByteArray &text, bool markup)
{
    Espeak &espeak = Espeak::instance();
    const std::lock_guard lock(espeak.mutex);
    // Another engine of the run may have loaded its own voice since.
    if (!espeak.load(m_identifier))
        return;
    const unsigned flags = espeakCHARS_UTF8 | (markup ? espeakSSML : 0);
    espeak.api.synth(text.constData(), size_t(text.size()) + 1, 0, POS_CHARACTER, 0, flags, nullptr, nullptr);
}

void SpeechEngine::speak(const QString &text)
{
    queue(text.toUtf8(), false);
}

void SpeechEngine::speakTagged(const QString &text)
{
    queue(taggedTextToSsml(text), true);
}

void SpeechEngine::audioReset()
{
    Espeak &espeak = Espeak::instance();
    const std::lock_guard lock(espeak.mutex);
    espeak.drop();
}

// Polls every 2 ms. A timeout of 0 checks once: true only if nothing plays. A negative timeout
// makes QDeadlineTimer wait forever.
bool SpeechEngine::waitUntilDone(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (Espeak::instance().api.isPlaying()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

QString SpeechEngine::loadedVoiceName() const
{
    Espeak &espeak = Espeak::instance();
    const std::lock_guard lock(espeak.mutex);
    // Asks the library, not m_identifier, so it shows which voice is actually loaded now.
    const espeak_VOICE *voice = espeak.api.getCurrentVoice();
    return voice && voice->name ? QString::fromUtf8(voice->name) : QString();
}

qint64 SpeechEngine::synthesisedSamples()
{
    // Atomic read without the mutex.
    return g_samples;
}

int SpeechEngine::sampleRate()
{
    Espeak &espeak = Espeak::instance();
    const std::lock_guard lock(espeak.mutex);
    // The pointer stays null until a library is bound, giving 0 then.
    return espeak.api.getSampleRate ? espeak.api.getSampleRate() : 0;
}

} // namespace store
