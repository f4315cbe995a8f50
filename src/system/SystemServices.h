#pragma once

#include <functional>

#include <optional>

#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include "system/FileStamp.h"

class QObject;

namespace nerith {

class WallClock;
class WindowSystem;

enum class MsgIcon { None, Information, Exclamation, Critical };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

// Shell actions answer like the Windows shell: a value of 32 or less is a failure.
inline constexpr int kShellFailure = 2;
inline constexpr int kShellSuccess = 42;
inline bool shellSucceeded(int result) {
    return result > 32;
}

// What the open-file dialog shows. An empty initial folder leaves the choice to the dialog.
struct OpenFileRequest {
    QString title;
    QString initialFolder;
    QStringList filters; // e.g. "Text Files (*.txt)"
    int selectedFilter = 0;
};

// A font as the font dialog takes and gives it.
struct FontChoice {
    QString name;
    int weight = 0;  // as the system's font structure counts it, 0 for any
    double size = 0; // in points
    bool underline = false;
    bool italic = false;
    quint32 colour = 0; // red in the lowest byte
};

// Everything that leaves the process or blocks on the user goes through this interface,
// so that logic can be tested with a fake that records calls and scripts answers.
class SystemServices {
public:
    virtual ~SystemServices() = default;

    // A modal message box; the answer is the button the user chose.
    virtual MsgAnswer messageBox(const QString &text, const QString &title, MsgIcon icon,
                                 MsgButtons buttons) = 0;

    // Opens a file, folder or web address with the desktop's handler ("open"), or runs a
    // command ("runas": with elevation where the system has it). Never waits for the target.
    // The result is the shell's at once; where the failure of the desktop's handler shows only
    // later (its exit status), `onLateFailure` runs then, on this thread.
    virtual int shellExecute(const QString &verb, const QString &target,
                             const QString &workingFolder,
                             const std::function<void()> &onLateFailure) = 0;

    // Plays a WAV file without waiting for it to end.
    virtual void playSound(const QString &path) = 0;

    // The user's roaming application-data folder, without a trailing separator; empty
    // when it cannot be found.
    virtual QString appDataFolder() = 0;

    virtual QString environmentVariable(const QString &name) = 0;
    // The user's home folder.
    virtual QString homeFolder() = 0;

    // Makes an empty file where none is; the reason when it cannot, else empty text.
    virtual QString createEmptyFile(const QString &path) = 0;
    // What the file system tells of a file without opening it (see FileStamp).
    virtual FileStamp fileStamp(const QString &path) = 0;

    // The primary screen in device-independent pixels, and its logical dots per inch.
    virtual QSize primaryScreenSize() = 0;
    virtual QPointF logicalDotsPerInch() = 0;
    // Geometries of every screen of the desktop, the primary first.
    virtual QList<QRect> screenGeometries() = 0;
    // The same screens' work areas: what panels and docks leave free, in the same order.
    virtual QList<QRect> workAreas() = 0;

    // Word from the system instead of a look every few seconds; each watch ends with `owner`.
    // `changed` runs on this thread when the screens change (one added or removed, another
    // primary, a size, a place, a density, a work area), once for a burst of changes. False
    // where the system tells nothing of its screens.
    virtual bool watchScreens(QObject &owner, const std::function<void()> &changed) = 0;
    // `changed` runs on this thread when the file at `path` may have changed, and `lost` when
    // the watch ends by itself (its folder went). Returns why no watch could be set (a file
    // system that tells nothing, a limit of watches reached), else empty text.
    virtual QString watchFile(QObject &owner, const QString &path,
                              const std::function<void()> &changed,
                              const std::function<void(const QString &why)> &lost) = 0;

    // The open-file dialog: the full path of the chosen file, which need not exist yet, or
    // empty text when the user cancels.
    virtual QString openFileName(const OpenFileRequest &request) = 0;

    // The entry `name` that starts `program` with the user's session, or, when `on` is false,
    // the same entry switched off: on Windows a value of the current user's Run key, elsewhere
    // an XDG autostart entry. Where the running program's own file can be known, the entry
    // names that file rather than `program`. Returns whether the entry was written; a failure
    // is told on standard error.
    virtual bool savestring(const QString &name, const QString &program, bool on) = 0;

    // The font dialog, opening on `initial`: the font chosen, or nothing when cancelled. It
    // offers neither colour nor underline, which come back as they went in.
    virtual std::optional<FontChoice> fontDialog(const FontChoice &initial) = 0;

    // The look of the system: whether a visual theme is active, and the colour of button faces
    // (red in the lowest byte).
    virtual bool themeActive() = 0;
    virtual quint32 buttonFaceColour() = 0;

    // What the widget's windows need of the window system beyond Qt.
    virtual WindowSystem &windowSystem() = 0;

    // The local time, and word of the clock's jumps.
    virtual WallClock &wallClock() = 0;

    // Gives back the memory a closed window leaves behind: the fonts and pictures cached for
    // drawing it, made again when something is drawn with them, and the freed heap.
    virtual void releaseMemory() = 0;
};

} // namespace nerith
