/*
 * Builds the frameless About dialog with every control at fixed coordinates, but without pictures,
 * style sheets or label sizes; Dress adds those the first time setVisible(true) runs, guarded by
 * m_dressed. With no window frame, the title strip label is the handle. Its events go through
 * eventFilter to DispatchTitleMouse, and the Image_Top handlers forward presses, moves and
 * releases to m_drag. The close area and the OK button close the dialog, and the logo opens the
 * maker's home page through the platform shell.
 */
#include "app/TForm_About.h"

#include "app/Pictures.h"
#include "app/QuillaryApplication.h"
#include "platform/DesktopShell.h"
#include "platform/MakerLinks.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QUrl>

namespace {

// Only the geometry's top-left is used; each label is sized to its text later, by adjustSize in
// Dress, after the font set here.
QLabel *ShadowLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &text,
                    const QColor &color) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(QuillaryApplication::SongFont(14));
    label->move(geometry.topLeft());
    // The translucent background lets the white copy beneath show through around the grey text.
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

} // namespace

TForm_About::TForm_About(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form_About"));
    setWindowTitle(QStringLiteral("关于本软件"));
    setFont(QuillaryApplication::SongFont(12));
    setFixedSize(311, 156);
    setModal(true);

    m_shape = new QFrame(this);
    m_shape->setObjectName(QStringLiteral("Shape1"));
    m_shape->setGeometry(0, 0, 311, 156);

    m_imageTop = new QLabel(this);
    m_imageTop->setObjectName(QStringLiteral("Image_Top"));
    m_imageTop->setGeometry(0, 0, 311, 25);
    m_imageTop->setCursor(Qt::SizeAllCursor);
    m_imageTop->installEventFilter(this);

    m_closeArea = new QToolButton(this);
    m_closeArea->setObjectName(QStringLiteral("Image_Close"));
    // A tool button that Dress makes borderless and transparent, laid over the right end of the
    // title strip.
    m_closeArea->setGeometry(287, 2, 20, 19);
    m_closeArea->setCursor(Qt::PointingHandCursor);
    m_closeArea->setToolTip(QStringLiteral("关闭"));
    connect(m_closeArea, &QToolButton::clicked, this, &TForm_About::Image_CloseClick);

    m_logo = new QToolButton(this);
    m_logo->setObjectName(QStringLiteral("Image_Tarvo"));
    m_logo->setGeometry(13, 35, 123, 65);
    // The icon size equals the button's size, so the logo fills it.
    m_logo->setIconSize(QSize(123, 65));
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setToolTip(QStringLiteral("禾川软件让你开心赚美圆"));
    connect(m_logo, &QToolButton::clicked, this, &TForm_About::Image_TarvoClick);

    m_labels.push_back(ShadowLabel(this, "Label1", {160, 48, 119, 14},
                                   QStringLiteral("妙码工坊4.0版"), QColor(0x80, 0x40, 0x40)));

    m_bevel = new QFrame(this);
    m_bevel->setObjectName(QStringLiteral("Bevel1"));
    m_bevel->setGeometry(4, 104, 305, 9);

    // Dark grey text with a white copy one pixel below and to the right.
    const QString maker = QStringLiteral("禾川软件 hechuan.example");
    // Label3 is created first, so Label4 stacks above it; Label3 sits at 16,128, one pixel right
    // of and below Label4's 15,127, and shows as the white edge.
    m_labels.push_back(ShadowLabel(this, "Label3", {16, 128, 126, 14}, maker, Qt::white));
    m_labels.push_back(ShadowLabel(this, "Label4", {15, 127, 126, 14}, maker, QColor(73, 73, 73)));

    m_ok = new QToolButton(this);
    m_ok->setObjectName(QStringLiteral("SpeedButton_OK"));
    m_ok->setGeometry(212, 116, 89, 33);
    m_ok->setAutoRaise(true);
    m_ok->setText(QStringLiteral(" 确定(&O)"));
    m_ok->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_ok, &QToolButton::clicked, this, &TForm_About::SpeedButton_OKClick);
}

void TForm_About::setVisible(bool visible) {
    if (visible && !m_dressed)
        Dress();
    QDialog::setVisible(visible);
}

void TForm_About::Dress() {
    // Start-up makes the box with its controls in place, hidden; what it
    // looks like, its pictures, style sheets and the sizes of its texts
    // (which load the font's 14-pixel size), waits until it is first shown.
    m_dressed = true;
    m_shape->setStyleSheet(
        QStringLiteral("#Shape1 { background: #DDDDDD; border: 1px solid black; }"));
    m_imageTop->setPixmap(Picture(QStringLiteral("about-title")));
    const QString plain = QStringLiteral("QToolButton { border: none; background: transparent; }");
    m_closeArea->setStyleSheet(plain);
    m_logo->setIcon(PictureIcon(QStringLiteral("about-logo")));
    m_logo->setStyleSheet(plain);
    for (QLabel *label : std::as_const(m_labels))
        label->adjustSize();
    m_bevel->setStyleSheet(
        QStringLiteral("#Bevel1 { border: none; border-bottom: 1px solid #808080; }"));
    m_ok->setIcon(PictureIcon(QStringLiteral("ok")));
    m_ok->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid transparent; background: transparent; }"
                       "QToolButton:hover { border: 1px solid #6F8FC8; background: #E4EBF7; }"));
}

void TForm_About::Image_TarvoClick() {
    platform::ShellOpenUrl(QUrl(QString::fromLatin1(platform::MakerHomePage)));
}

void TForm_About::Image_TopMouseDown(Qt::MouseButton button, QPoint pos) {
    // Only whether the left button was pressed is passed on; m_drag decides what to do with it.
    m_drag.MouseDown(this, button == Qt::LeftButton, pos);
}

void TForm_About::Image_TopMouseMove(QPoint pos) {
    m_drag.MouseMove(this, pos);
}

void TForm_About::Image_TopMouseUp() {
    m_drag.MouseUp();
}

bool TForm_About::eventFilter(QObject *watched, QEvent *event) {
    // Only events on the title strip go to DispatchTitleMouse; when it handles one the event stops
    // here, and anything else takes the dialog's normal filtering.
    if (watched == m_imageTop && DispatchTitleMouse(this, m_imageTop, event))
        return true;
    return QDialog::eventFilter(watched, event);
}
