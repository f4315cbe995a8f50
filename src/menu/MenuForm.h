#pragma once

#include <QHash>
#include <QWidget>

class QAction;
class QMenu;

namespace nerith {

struct WidgetContext;
class Placement;

// The never-shown host of the widget's right-click menu, and the menu's commands. The commands
// that reach beyond the widget (the preferences, the help picture, reload and close) are
// requests that the program answers; a receiver may unload this form, which its owner then
// deletes later.
class MenuForm : public QWidget {
    Q_OBJECT
public:
    MenuForm(WidgetContext &context, Placement &placement);
    ~MenuForm() override;

    QMenu *mnuMainMenu() const { return mnuMainMenu_; }
    // The entry of that name (a submenu answers with its own entry); null for an unknown name.
    QAction *entry(const QString &name) const { return entries_.value(name); }

    // Pops the menu up at the pointer and returns at once; the chosen command runs later.
    void popUp();
    // Closes the menu before the form goes with the other forms.
    void unload();

    // Entry states.
    void setFunctionsChecks(bool functionsOn);
    void setEditEntry(bool shown, const QString &editor);
    void setLockCheck(bool locked);
    void setLivingCheck(bool living);
    void setHideMinutes(int minutes);

    // Commands.
    void mnuAbout_Click();
    void mnuProgramPreferences_Click();
    void mnuCoffee_Click();
    void mnuHelpSplash_Click();
    void mnuWidgets_Click();
    void mnuLatest_Click();
    void mnuSupport_Click();
    void mnuFacebook_Click();
    void mnuHelpHTM_Click();
    void mnuAppFolder_Click();
    void menuRestart_Click();
    void mnuEditWidget_Click();
    void mnuSwitchOff_Click();
    void mnuTurnFunctionsOn_Click();
    void mnuLockWidget_Click();
    void mnuLivingPlanet_Click();
    void mnuHideWidget_Click();
    void mnuQuit_Click();

    // The two prompts that the preferences window shares.
    void mnuCoffee_ClickEvent();
    void mnuSupport_ClickEvent();

Q_SIGNALS:
    void preferencesRequested();
    void helpPictureRequested();
    void reloadRequested();
    void quitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openLocal(const QString &path, bool exists, const QString &failure,
                   const QString &missingWhat);
    template <typename F> void command(const char *procedure, F &&f);

    WidgetContext &context_;
    Placement &placement_;
    QMenu *mnuMainMenu_ = nullptr;
    QHash<QString, QAction *> entries_;
};

} // namespace nerith
