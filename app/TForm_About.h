#pragma once

#include "app/TitleDrag.h"

#include <QDialog>
#include <QList>

class QFrame;
class QLabel;
class QToolButton;

// The About box: frameless, 311 × 156, dragged by its title strip, shown
// modally at the centre of the main window and hidden again when closed.
class TForm_About : public QDialog {
    Q_OBJECT
public:
    explicit TForm_About(QWidget *parent = nullptr);

    TitleDrag &titleDrag() { return m_drag; }

    void SpeedButton_OKClick() { close(); }
    void Image_CloseClick() { close(); }
    void Image_TarvoClick();
    void Image_TopMouseDown(Qt::MouseButton button, QPoint pos);
    void Image_TopMouseMove(QPoint pos);
    void Image_TopMouseUp();

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Dress();

    TitleDrag m_drag;
    QFrame *m_shape = nullptr;
    QLabel *m_imageTop = nullptr;
    QToolButton *m_closeArea = nullptr;
    QToolButton *m_logo = nullptr;
    QFrame *m_bevel = nullptr;
    QToolButton *m_ok = nullptr;
    QList<QLabel *> m_labels; // sized to their texts when first shown
    bool m_dressed = false;
};
