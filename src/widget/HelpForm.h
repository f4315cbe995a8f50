#pragma once

#include <QWidget>

class QLabel;

namespace nerith {

class App;

// The one-page help: an ordinary window showing the help picture; a click on the picture
// puts it away.
class HelpForm : public QWidget {
    Q_OBJECT
public:
    explicit HelpForm(App &app);

    QLabel *picHelp() const { return picHelp_; }
    void picHelp_Click();
    // Hides the window before the form goes with the other forms.
    void unload() { hide(); }

    static constexpr int kPictureWidth = 681, kPictureHeight = 520;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();

    App &app_;
    QLabel *picHelp_ = nullptr;
};

} // namespace nerith
