#pragma once

#include <QWidget>

class QLabel;

namespace nerith {

struct WidgetContext;

// The one-page help: an ordinary window showing the help picture; a click on the picture or
// Escape puts it away.
class HelpForm : public QWidget {
    Q_OBJECT
public:
    explicit HelpForm(WidgetContext &context);

    QLabel *picHelp() const { return picHelp_; }
    // Shows the window in the middle of the primary screen; a picture that cannot be loaded is
    // reported instead, and no empty window shows.
    void open();
    void picHelp_Click();
    // Hides the window before the form goes with the other forms.
    void unload() { hide(); }

    static constexpr int kPictureWidth = 681, kPictureHeight = 520;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool Form_Load();

    WidgetContext &context_;
    QLabel *picHelp_ = nullptr;
    bool loaded_ = false;
};

} // namespace nerith
