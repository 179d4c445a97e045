// Shared set-up of the championship screen tests: a program folder in a
// temporary place with the English texts, and a script of answers for the
// modal windows an action opens one after another.
#pragma once

#include "announce/announcer.h"
#include "foundation/atomic_file.h"
#include "foundation/ini_store.h"
#include "foundation/lanes.h"
#include "foundation/startup.h"
#include "screen_test_support.h"
#include "screens/message_box.h"
#include "screens/qt_text.h"
#include "tests/support/test_configuration.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quen::test {

// A fresh program folder with the default configuration in English.
inline std::filesystem::path FreshProgramFolder(QTemporaryDir& dir)
{
    const std::filesystem::path folder = dir.path().toStdString();
    Program().folder = folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
    for (const char* sub : {"export", "import", "html"})
        std::filesystem::create_directories(folder / sub);
    OpenDefaultConfiguration("[parameters]\nlanguage=language_us\n");
    LoadColors();
    LoadLanes();
    return folder;
}

inline void SetParameterText(const char* key, const char* value) { StoreParameter(key, value); }

inline std::string Bytes(const std::filesystem::path& file)
{
    std::string bytes;
    ReadWholeFile(file, bytes);
    return bytes;
}

inline IniStore Load(const std::filesystem::path& file)
{
    IniStore store;
    store.Load(file, nullptr);
    return store;
}

// Every modal window shown while the script lives is handed to the next
// step, which must close it. A modal window beyond the steps is closed with
// ESC and counted as unexpected, so a wrong path fails instead of hanging.
// Only the script made last answers.
class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;
    explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)), outer_(Current())
    {
        Current() = this;
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ~ModalScript() { Current() = outer_; }
    int Handled() const { return static_cast<int>(next_); }
    int Unexpected() const { return unexpected_; }
    bool Done() const
    {
        if (next_ != steps_.size() || unexpected_ != 0)
            qWarning("modal script: %d of %d steps, %d unexpected", Handled(), int(steps_.size()), unexpected_);
        return next_ == steps_.size() && unexpected_ == 0;
    }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || busy_ || Current() != this)
            return;
        busy_ = true;
        if (next_ < steps_.size()) {
            Step step = steps_[next_++];
            step(modal);
        } else {
            ++unexpected_;
        }
        if (modal->isVisible())
            Press(modal, Qt::Key_Escape);
        busy_ = false;
    }

    static ModalScript*& Current()
    {
        static ModalScript* current = nullptr;
        return current;
    }

    std::vector<Step> steps_;
    ModalScript* outer_;
    std::size_t next_ = 0;
    int unexpected_ = 0;
    bool busy_ = false;
    QTimer timer_;
};

// Steps of a script.
inline ModalScript::Step Keys(std::vector<Qt::Key> keys)
{
    return [keys](QWidget* w) {
        for (Qt::Key k : keys)
            Press(w, k);
    };
}
inline ModalScript::Step TypeThen(const QString& text, std::vector<Qt::Key> keys)
{
    return [text, keys](QWidget* w) {
        Type(w, text);
        for (Qt::Key k : keys)
            Press(w, k);
    };
}
// Keeps the message box's text, then answers.
inline ModalScript::Step Message(QString* shown, Qt::Key answer = Qt::Key_Return)
{
    return [shown, answer](QWidget* w) {
        if (shown)
            *shown = TheMessageBox().Message();
        Press(w, answer);
    };
}

// The message box text as shown for a logic text (CR becomes a line break).
inline QString Shown(const std::string& text)
{
    QString s = ToQt(text);
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

class RecordingVoice final : public Announcer {
public:
    std::vector<std::string> said;
    void SpeakNormal(const std::string& text, bool wait) override
    {
        said.push_back((wait ? "wait " : "queue ") + text);
    }
    void SpeakFast(const std::string& text, bool) override { said.push_back("fast " + text); }
    void StopSpeech() override {}
    void StartSignal() override {}
    void AlertBeep() override {}
    void StopSignal() override {}
    void PauseBeep() override {}
    void LapBeep() override {}
};

} // namespace quen::test
