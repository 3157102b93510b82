#pragma once

#include <QWidget>

class QToolButton;

namespace pluginform {

// The frame every form of a plug-in library shares: no border or caption,
// 486 × 374 pixels, the light grey background and 宋体 at 12 pixels. The host
// passes its code panel to ShowForm; the form then lies over the whole panel
// and follows its size until it is closed.
class EmbeddedForm : public QWidget {
    Q_OBJECT

public:
    // `name` is the form's objectName, Form_ followed by the form's name.
    explicit EmbeddedForm(const QString &name, QWidget *parent = nullptr);

    // Makes `parent` the form's parent, keeps the form filling it and shows
    // it. A later call with another widget moves the form there.
    virtual void ShowIn(QWidget *parent);
    // Hides the form and stops following the parent's size. The form keeps
    // its settings and stays the parent's child.
    virtual void CloseIn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // A flat speed button of the form: raised under the mouse, with a hand
    // cursor, taking no focus from the edit boxes.
    static QToolButton *newSpeedButton(QWidget *parent, const char *name, const char *text);
};

} // namespace pluginform
