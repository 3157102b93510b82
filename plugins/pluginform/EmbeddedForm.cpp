/*
 * Gives the plug-in forms a common frame and keeps a shown form covering its parent. ShowIn
 * reparents the form and makes it the parent's event filter. eventFilter then copies the parent's
 * rectangle on every resize, and CloseIn removes the filter and hides the form.
 */
#include "EmbeddedForm.h"

#include "PluginText.h"

#include <QEvent>
#include <QToolButton>

namespace pluginform {

EmbeddedForm::EmbeddedForm(const QString &name, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint) {
    setObjectName(name);
    resize(486, 374);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xDD, 0xDD, 0xDD));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f;
    f.setFamily(txt("宋体"));
    f.setPixelSize(12);
    setFont(f);
}

void EmbeddedForm::ShowIn(QWidget *parent) {
    QWidget *previous = parentWidget();
    // The old parent stops passing its events to the form once the form moves elsewhere.
    if (previous && previous != parent)
        previous->removeEventFilter(this);
    // setParent hides a widget, and show() below makes it visible again.
    if (previous != parent)
        setParent(parent);
    if (parent) {
        parent->installEventFilter(this);
        // The parent's rect starts at 0,0, so the form covers the parent exactly.
        setGeometry(parent->rect());
    }
    raise();
    show();
}

void EmbeddedForm::CloseIn() {
    if (QWidget *parent = parentWidget())
        parent->removeEventFilter(this);
    hide();
}

bool EmbeddedForm::eventFilter(QObject *watched, QEvent *event) {
    // Only the current parent's resizes are acted on, and every event is passed on, none consumed.
    if (event->type() == QEvent::Resize && watched == parentWidget())
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

QToolButton *EmbeddedForm::newSpeedButton(QWidget *parent, const char *name, const char *text) {
    auto *button = new QToolButton(parent);
    button->setObjectName(txt(name));
    button->setText(txt(text));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace pluginform
