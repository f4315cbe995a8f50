#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <deque>

#include "system/SystemServices.h"
#include "system/WallClock.h"
#include "system/WindowSystem.h"

namespace nerith::test {

// A window system without window manager, as on the offscreen platform: no taskbar states, no
// input shape (the window masks itself), no "show desktop".
class FakeWindowSystem : public WindowSystem {
public:
    Qt::WindowFlags taskbarFlags(bool entry) override { return entry ? Qt::Window : Qt::Tool; }
    void setTaskbarEntry(QWindow &, bool) override {}
    void setWidgetWindowType(QWindow &, bool, bool) override {}
    void showOnAllWorkspaces(QWindow &) override {}
    void refuseAttention(QWindow &, const QByteArray &, const void *) override {}
    std::unique_ptr<QAbstractNativeEventFilter>
    watchShowingDesktop(std::function<void(bool)>) override {
        return nullptr;
    }
    bool setInputRegion(QWindow &, const QRegion &) override { return false; }
};

// A clock that stands still where a test sets it; setting it with `step` tells of the jump as the
// system's clock does, while `time` alone moves it as a change of daylight saving time does.
class FakeWallClock : public WallClock {
public:
    QDateTime time{QDate(2024, 3, 14), QTime(10, 0, 20)};
    QDateTime now() const override { return time; }
    void step(const QDateTime &to) {
        time = to;
        Q_EMIT stepped();
    }
};

// Records every call and answers from scripts, so that logic can be tested without a display.
class FakeSystemServices : public SystemServices {
public:
    struct Message {
        QString text, title;
        MsgIcon icon;
        MsgButtons buttons;
    };
    struct ShellCall {
        QString verb, target, workingFolder;
    };

    std::vector<Message> messages;
    std::deque<MsgAnswer> answers; // next answers; Ok or No when empty
    std::vector<ShellCall> shellCalls;
    int shellResult = kShellSuccess;
    bool lateFailure = false; // the desktop's handler fails after it started
    QStringList soundsPlayed;
    QString appData;
    QMap<QString, QString> environment;
    QString home = QStringLiteral("/home/someone");
    QSize screenSize{1920, 1080};
    QPointF dpi{96, 96};
    QList<QRect> screens; // empty: one screen of screenSize at the origin
    QList<QRect> areas;   // empty: the work areas are the whole screens
    std::vector<OpenFileRequest> fileDialogs;
    std::deque<QString> fileAnswers; // next chosen paths; a cancel when empty
    struct StartupEntry {
        QString name, program;
        bool on;
    };
    std::vector<StartupEntry> startupEntries;
    bool startupWritten = true;
    std::vector<FontChoice> fontDialogs;
    std::deque<FontChoice> fontAnswers; // next fonts chosen; a cancel when empty
    bool themeIsActive = true;
    quint32 buttonFace = 0xF0F0F0;

    MsgAnswer messageBox(const QString &text, const QString &title, MsgIcon icon,
                         MsgButtons buttons) override {
        messages.push_back({text, title, icon, buttons});
        if (!answers.empty()) {
            MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No;
    }
    int shellExecute(const QString &verb, const QString &target, const QString &workingFolder,
                     const std::function<void()> &onLateFailure) override {
        shellCalls.push_back({verb, target, workingFolder});
        if (lateFailure && onLateFailure)
            onLateFailure();
        return shellResult;
    }
    void playSound(const QString &path) override { soundsPlayed << path; }
    QString appDataFolder() override { return appData; }
    QString environmentVariable(const QString &name) override { return environment.value(name); }
    QString homeFolder() override { return home; }
    // Made for real: the tests give folders of their own.
    QString createEmptyFile(const QString &path) override {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ? QString()
                                                                    : file.errorString();
    }
    // Real too: the settings file whose changes it tells is a real one.
    FileStamp fileStamp(const QString &path) override { return nerith::fileStamp(path); }
    QSize primaryScreenSize() override { return screenSize; }
    QPointF logicalDotsPerInch() override { return dpi; }
    QList<QRect> screenGeometries() override {
        return screens.isEmpty() ? QList<QRect>{QRect(QPoint(0, 0), screenSize)} : screens;
    }
    QList<QRect> workAreas() override { return areas.isEmpty() ? screenGeometries() : areas; }

    // The watches: a test calls them as the system would. Refused, they fail as where the system
    // tells nothing; they are let go with their owner.
    bool refuseWatches = false;
    std::function<void()> screensChanged, fileChanged;
    std::function<void(const QString &why)> fileLost;
    QString watchedFile;
    bool watchScreens(QObject &owner, const std::function<void()> &changed) override {
        if (refuseWatches)
            return false;
        screensChanged = changed;
        QObject::connect(&owner, &QObject::destroyed, [this] { screensChanged = {}; });
        return true;
    }
    QString watchFile(QObject &owner, const QString &path, const std::function<void()> &changed,
                      const std::function<void(const QString &why)> &lost) override {
        if (refuseWatches)
            return QStringLiteral("No space left on device");
        watchedFile = path;
        fileChanged = changed;
        fileLost = lost;
        QObject::connect(&owner, &QObject::destroyed, [this] { fileChanged = {}, fileLost = {}; });
        return {};
    }
    bool savestring(const QString &name, const QString &program, bool on) override {
        startupEntries.push_back({name, program, on});
        return startupWritten;
    }
    std::optional<FontChoice> fontDialog(const FontChoice &initial) override {
        fontDialogs.push_back(initial);
        if (fontAnswers.empty())
            return std::nullopt;
        const FontChoice answer = fontAnswers.front();
        fontAnswers.pop_front();
        return answer;
    }
    WindowSystem &windowSystem() override { return windowSystemFake; }
    FakeWindowSystem windowSystemFake;
    WallClock &wallClock() override { return clock; }
    FakeWallClock clock;
    int memoryReleases = 0;
    std::function<void()> onReleaseMemory; // runs at each release, after the count
    void releaseMemory() override {
        ++memoryReleases;
        if (onReleaseMemory)
            onReleaseMemory();
    }
    bool themeActive() override { return themeIsActive; }
    quint32 buttonFaceColour() override { return buttonFace; }
    QString openFileName(const OpenFileRequest &request) override {
        fileDialogs.push_back(request);
        if (fileAnswers.empty())
            return {};
        QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};

} // namespace nerith::test
