/*
 * Builds the frameless main window from fixed pixel geometry and layouts, then creates the
 * catalogue browser, the effect host and the output objects and connects every button and menu
 * item to them. The constructor's order matters: each setup step uses members filled by the ones
 * before it, the controllers are given widgets and menu items that already exist, and FormCreate
 * runs only once the connections are live, so the first list load already reaches the host. The
 * code pane is shared by the host, the output and the lazily made highlighter. The font, colour
 * and highlighting chosen last are kept in members and handed to the highlighter when it appears.
 * After menus and dialogs close, stale hover frames on tool buttons are cleared by hand.
 */
#include "app/TForm_Main.h"

#include "app/Pictures.h"
#include "app/QuillaryApplication.h"
#include "app/TForm_About.h"
#include "app/TForm_Find.h"
#include "catalogue/CategoryBrowser.h"
#include "catalogue/EffectListModel.h"
#include "help/ProgramHelp.h"
#include "highlight/CodeHighlighter.h"
#include "host/EffectHost.h"
#include "output/EffectOutput.h"
#include "platform/DesktopShell.h"
#include "platform/MakerLinks.h"

#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QCursor>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fill of every panel in the middle area; the title and frame panels get no colour, so only their
// pictures show.
const QColor kPanelColor(0xDD, 0xDD, 0xDD);

// The flat look of the window's menus and buttons: system colours, a light
// frame that appears under the mouse, highlighted menu rows.
const char *kStyleSheet = R"(
QToolButton { border: 1px solid transparent; padding: 0px; background: transparent; }
QToolButton:hover { border: 1px solid #6F8FC8; background: #E4EBF7; }
QToolButton:pressed, QToolButton:checked { border: 1px solid #4D6FAE; background: #C9D7F0; }
QToolButton:disabled { color: #8C8C8C; }
QToolButton::menu-indicator { image: none; }
QToolButton#Image_Tarvo, QToolButton#Image_Minimize, QToolButton#Image_Close,
QToolButton#Image_Tarvo:hover, QToolButton#Image_Minimize:hover, QToolButton#Image_Close:hover,
QToolButton#Image_Tarvo:pressed, QToolButton#Image_Minimize:pressed, QToolButton#Image_Close:pressed
  { border: none; background: transparent; }
QMenu { background: palette(button); border: 1px solid #8C8C8C; padding: 1px; }
QMenu::item { padding: 3px 18px 3px 6px; border: 1px solid transparent; }
QMenu::item:selected { background: palette(highlight); color: palette(window-text); border: 1px solid #4D6FAE; }
QMenu::item:disabled { color: #8C8C8C; }
QMenu::icon { padding-left: 4px; }
QMenu::separator { height: 1px; background: #A0A0A0; margin: 3px 2px 3px 28px; }
)";

} // namespace

// Being frameless, the window has no system title bar: the picture in Image_Top stands in for it,
// and eventFilter turns mouse input on it into drags.
TForm_Main::TForm_Main(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(QStringLiteral("妙码工坊v4.0"));
    setWindowIcon(PictureIcon(QStringLiteral("quillary")));
    setFont(QuillaryApplication::SongFont(12));
    // The sizes add up: 41 title + 451 middle + 15 bottom = 507 high, and 11 left edge + 678
    // middle + 11 right edge = 700 wide.
    setFixedSize(700, 507);
    setStyleSheet(QString::fromLatin1(kStyleSheet));

    // The view first, then the objects behind the commands, then the wires
    // between them.
    SetupTitleBar();
    // The middle panel's vertical layout stacks whatever is added to it top to bottom, so the
    // toolbars must be added before the list and code panes.
    QFrame *mid = SetupMidPanel();
    SetupToolBars(mid);
    SetupListAndCodePanes(mid);
    // The menus must exist before SetupControllers, which hands their preview, copy and save items
    // to the host. The controllers must exist before ConnectCommands, whose connections target
    // them.
    SetupMenus();
    SetupControllers();
    ConnectCommands();
    // Loading the first category resets the list model, and that reset reaches the host only
    // because ConnectCommands has already run.
    FormCreate();

    // Centres the window on the primary screen's usable area; with no screen it keeps Qt's default
    // position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// m_host is a QObject child of this window, and children are deleted only after this body returns,
// so the host still exists here while Panel_Code does too.
TForm_Main::~TForm_Main() {
    // The plug-in's form lives in Panel_Code: unload it before the panel goes.
    m_host->FormDestroy();
}

// With an invalid colour (the default) the frame fills nothing and stays see-through. Otherwise
// the Window role is set and autofill is turned on so the colour is painted.
QFrame *TForm_Main::Panel(const char *name, QWidget *parent, const QColor &color) {
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    if (color.isValid()) {
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, color);
        panel->setPalette(p);
        panel->setAutoFillBackground(true);
    }
    return panel;
}

// The icon size comes from the picture's device-independent size, so a high-resolution picture is
// shown at its logical size. With a caption and no glyph the button shows text only, with both it
// shows text beside the icon, and with a glyph alone Qt's default icon-only style stays. NoFocus
// keeps a click from taking focus away from the list or the code pane.
QToolButton *TForm_Main::SpeedButton(const char *name, QWidget *parent, const QRect &geometry,
                                     const QString &caption, const QString &glyph) {
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    if (!glyph.isEmpty()) {
        const QPixmap picture = Picture(glyph);
        button->setIcon(QIcon(picture));
        button->setIconSize(picture.deviceIndependentSize().toSize());
    }
    if (!caption.isEmpty()) {
        button->setText(caption);
        button->setToolButtonStyle(glyph.isEmpty() ? Qt::ToolButtonTextOnly
                                                   : Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

// A button with neither text nor icon, laid over the title picture. For the three title buttons
// the style sheet takes away border and background, so the picture under them stays what the user
// sees.
QToolButton *TForm_Main::ClickArea(const char *name, QWidget *parent, const QRect &geometry,
                                   const QString &tip) {
    QToolButton *area = SpeedButton(name, parent, geometry, QString(), QString());
    area->setCursor(Qt::PointingHandCursor);
    area->setToolTip(tip);
    return area;
}

// A caption of "-" gives a separator, which is still given the object name. The icon-loading
// connection runs on every opening of the menu but loads the picture only while the icon is still
// null, so each picture is loaded once. It uses the action as context, so it goes away with the
// action.
QAction *TForm_Main::MenuItem(QMenu *menu, const char *name, const QString &caption,
                              const QString &icon) {
    QAction *action =
        caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (icon.isEmpty())
        return action;
    // The icons are drawn when the menu first opens, not at start-up.
    connect(menu, &QMenu::aboutToShow, action, [action, icon] {
        if (action->icon().isNull())
            action->setIcon(PictureIcon(icon));
    });
    return action;
}

// Parented to the window, so each menu is deleted with it.
QMenu *TForm_Main::PopupMenu(const char *name) {
    auto *menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

void TForm_Main::SetupTitleBar() {
    // Title bar and frame.
    QFrame *top = Panel("Panel_Top", this);
    top->setGeometry(0, 0, 700, 41);
    m_imageTop = new QLabel(top);
    m_imageTop->setObjectName(QStringLiteral("Image_Top"));
    m_imageTop->setGeometry(0, 0, 700, 41);
    m_imageTop->setPixmap(Picture(QStringLiteral("title")));
    m_imageTop->setCursor(Qt::SizeAllCursor);
    // Routes the title picture's mouse events to eventFilter, which passes them on for window
    // dragging.
    m_imageTop->installEventFilter(this);
    // The three areas are 20 pixels wide at x 625, 649 and 673, leaving 4-pixel gaps. Made after
    // Image_Top, they lie above it and get the clicks.
    m_buttons.tarvo = ClickArea("Image_Tarvo", top, {625, 4, 20, 19}, QStringLiteral("禾川主页"));
    m_buttons.minimize =
        ClickArea("Image_Minimize", top, {649, 4, 20, 19}, QStringLiteral("最小化"));
    m_buttons.close = ClickArea("Image_Close", top, {673, 4, 20, 19}, QStringLiteral("关闭"));

    QFrame *bottom = Panel("Panel_Bottom", this);
    bottom->setGeometry(0, 492, 700, 15);
    auto *imageBottom = new QLabel(bottom);
    imageBottom->setObjectName(QStringLiteral("Image_Bottom"));
    imageBottom->setGeometry(0, 0, 700, 15);
    imageBottom->setPixmap(Picture(QStringLiteral("frame-bottom")));
    // Left and right frame strips: the right one starts at 700 - 11 = 689 and both run from under
    // the title down to the bottom strip at 41 + 451 = 492.
    for (const auto &[panelName, imageName, picture, x] :
         {std::tuple{"Panel_Left", "Image_Left", "frame-left", 0},
          std::tuple{"Panel_Right", "Image_Right", "frame-right", 689}}) {
        QFrame *edge = Panel(panelName, this);
        edge->setGeometry(x, 41, 11, 451);
        auto *image = new QLabel(edge);
        image->setObjectName(QString::fromLatin1(imageName));
        image->setGeometry(0, 0, 11, 451); // the 600-pixel picture is cut to the visible height
        // Top alignment makes the cut keep the picture's upper part.
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setPixmap(Picture(QString::fromLatin1(picture)));
    }
}

// Covers everything between the frame strips: x 11 to 689, y 41 to 492. Its zero-margin layout
// lets the toolbars and panes touch the edges.
QFrame *TForm_Main::SetupMidPanel() {
    QFrame *mid = Panel("Panel_Mid", this, kPanelColor);
    mid->setGeometry(11, 41, 678, 451);
    auto *midLayout = new QVBoxLayout(mid);
    midLayout->setContentsMargins(0, 0, 0, 0);
    midLayout->setSpacing(0);
    return mid;
}

void TForm_Main::SetupToolBars(QFrame *mid) {
    QFrame *midTop = Panel("Panel_Mid_Top", mid, kPanelColor);
    // 52 = 1 top margin + two 25-pixel bars + 1 bottom margin, matching coolLayout below.
    midTop->setFixedHeight(52);
    mid->layout()->addWidget(midTop);
    QFrame *coolBar = Panel("CoolBar1", midTop, kPanelColor);
    coolBar->setGeometry(0, 0, 678, 52);
    auto *coolLayout = new QVBoxLayout(coolBar);
    coolLayout->setContentsMargins(0, 1, 0, 1);
    coolLayout->setSpacing(0);
    // Plain rows of buttons: the bars never move, float or overflow, and a
    // QToolBar would load every image-format plug-in at start-up for the
    // icon of its overflow button.
    const auto toolBar = [&](const char *name) {
        QFrame *bar = Panel(name, coolBar, kPanelColor);
        bar->setFixedHeight(25);
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        coolLayout->addWidget(bar);
        return row;
    };
    QHBoxLayout *toolBar1 = toolBar("ToolBar1");
    QHBoxLayout *toolBar2 = toolBar("ToolBar2");

    m_menuSet = PopupMenu("PopupMenu_Set");
    m_menuCode = PopupMenu("PopupMenu_Code");
    m_menuTools = PopupMenu("PopupMenu_Tools");
    m_menuHelp = PopupMenu("PopupMenu_Help");
    // The captions are UTF-16 literals; "&" in each marks the Alt mnemonic letter.
    const std::tuple<const char *, const char16_t *, QMenu *> menuButtons[] = {
        {"ToolButton_Set", u"软件设置(&F)", m_menuSet},
        {"ToolButton_Code", u"特效代码(&C)", m_menuCode},
        {"ToolButton_Tools", u"网页工具(&Y)", m_menuTools},
        {"ToolButton_Help", u"软件帮助(&H)", m_menuHelp},
    };
    for (const auto &[name, caption, menu] : menuButtons) {
        auto *button = new QToolButton(toolBar1->parentWidget());
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromUtf16(caption));
        button->setFixedSize(79, 20);
        button->setMenu(menu);
        // A click opens the menu at once, with no separate arrow part.
        button->setPopupMode(QToolButton::InstantPopup);
        // The pointer may have left the title for the menu and gone on from
        // there without the title being told.
        connect(menu, &QMenu::aboutToHide, this, &TForm_Main::ClearStaleHover,
                Qt::QueuedConnection);
        toolBar1->addWidget(button);
    }

    // The group's id for each button is the category's index, and being exclusive it keeps exactly
    // one button checked.
    m_categoryButtons = new QButtonGroup(this);
    m_categoryButtons->setExclusive(true);
    for (int c = 0; c < EffectCategoryCount; ++c) {
        const CategoryInfo &info = CategoryInfoOf(static_cast<EffectCategory>(c));
        auto *button = new QToolButton(toolBar2->parentWidget());
        button->setObjectName(QString::fromLatin1(info.buttonName));
        button->setText(QString::fromUtf16(info.caption));
        button->setFixedSize(55, 20);
        button->setCheckable(true);
        // Index 0 starts checked. FormCreate loads EffectCategory::Good, so the button state and
        // the loaded list agree while Good is the first category.
        button->setChecked(c == 0);
        m_categoryButtons->addButton(button, c);
        toolBar2->addWidget(button);
    }
    // The stretch keeps the buttons packed at the left of each bar.
    toolBar1->addStretch();
    toolBar2->addStretch();
}

void TForm_Main::SetupListAndCodePanes(QFrame *mid) {
    m_splitter = new QSplitter(Qt::Horizontal, mid);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setHandleWidth(5);
    m_splitter->setChildrenCollapsible(false);
    // Stretch 1 gives the splitter all the height left under the 52-pixel toolbar area.
    static_cast<QVBoxLayout *>(mid->layout())->addWidget(m_splitter, 1);

    SetupListPane();
    QFrame *right = SetupCodePane();

    m_splitter->addWidget(m_listPane);
    m_splitter->addWidget(right);
    // Only the code side takes extra width, so the list keeps its own width when the splitter
    // grows.
    m_splitter->setStretchFactor(1, 1);
    // The code side gets 678 - 185 - 5 = 488 pixels, the handle taking 5.
    m_splitter->setSizes({185, 678 - 185 - 5});
}

void TForm_Main::SetupListPane() {
    m_listPane = Panel("Panel_Mid_Left", m_splitter, kPanelColor);
    // Together with setChildrenCollapsible(false), the list can be dragged down to 30 pixels but
    // never hidden.
    m_listPane->setMinimumWidth(30);
    auto *leftLayout = new QVBoxLayout(m_listPane);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    QFrame *leftTop = Panel("Panel_Mid_Left_Top", m_listPane, kPanelColor);
    leftTop->setFixedHeight(25);
    leftTop->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_countLabel = new QLabel(QStringLiteral("妙码特效：0个"), leftTop);
    m_countLabel->setObjectName(QStringLiteral("Label_EfxNumber"));
    // The label spans x 6 to 134, just short of the Down button at 136. Down and Up are 20 wide at
    // 136 and 160 and end at 180, inside the list's starting 185 pixels.
    m_countLabel->move(6, 6);
    m_countLabel->setFixedWidth(128);
    QPalette labelPalette = m_countLabel->palette();
    labelPalette.setColor(QPalette::WindowText, QColor(0x80, 0x40, 0x40));
    m_countLabel->setPalette(labelPalette);
    m_buttons.down = SpeedButton("SpeedButton_Down", leftTop, {136, 4, 20, 17}, QString(),
                                 QStringLiteral("arrow-down"));
    m_buttons.down->setToolTip(QStringLiteral("下一个"));
    m_buttons.up = SpeedButton("SpeedButton_Up", leftTop, {160, 4, 20, 17}, QString(),
                               QStringLiteral("arrow-up"));
    m_buttons.up->setToolTip(QStringLiteral("上一个"));
    leftLayout->addWidget(leftTop);

    m_list = new QListView(m_listPane);
    m_list->setObjectName(QStringLiteral("ListView_EfxName"));
    m_list->setViewMode(QListView::ListMode);
    m_list->setIconSize(QSize(16, 16));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFont(font());
    m_list->setFrameShape(QFrame::NoFrame);
    // Unlike the NoFocus buttons, the list takes focus by click and Tab, so it can be driven with
    // the keyboard.
    m_list->setFocusPolicy(Qt::StrongFocus);
    QPalette listPalette = m_list->palette();
    // The selection stays visible while the list has no focus.
    listPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                         listPalette.color(QPalette::Active, QPalette::Highlight));
    listPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         listPalette.color(QPalette::Active, QPalette::HighlightedText));
    m_list->setPalette(listPalette);
    leftLayout->addWidget(m_list, 1);

    QFrame *leftBottom = Panel("Panel_Mid_Bottom", m_listPane, kPanelColor);
    leftBottom->setFixedHeight(24);
    m_buttons.email = SpeedButton("SpeedButton_Email", leftBottom, {3, 4, 85, 20},
                                  QStringLiteral("咨询信箱"), QStringLiteral("email"));
    m_buttons.homePage = SpeedButton("SpeedButton_HomePage", leftBottom, {96, 4, 85, 20},
                                     QStringLiteral("禾川主页"), QStringLiteral("home"));
    leftLayout->addWidget(leftBottom);
}

QFrame *TForm_Main::SetupCodePane() {
    QFrame *right = Panel("Panel_Mid_Right", m_splitter, kPanelColor);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    m_panelCode = Panel("Panel_Code", right, kPanelColor);
    m_panelCode->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panelCode->setLineWidth(1);
    // Panel_Code has no layout, because a plug-in's form lies over the code pane. The filter's
    // Resize branch places m_code by hand.
    m_panelCode->installEventFilter(this);
    rightLayout->addWidget(m_panelCode, 1);
    m_code = new QPlainTextEdit(m_panelCode);
    m_code->setObjectName(QStringLiteral("RichEdit_Code"));
    m_code->setFont(font());
    m_code->setFrameShape(QFrame::NoFrame);
    m_code->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The vertical bar is always shown, so the wrapping width does not change when text grows past
    // the pane.
    m_code->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_code->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // No highlighter exists yet: this only records the colour in m_codeBackground, and
    // AttachHighlighter passes it on later.
    SetCodeBackground(QColor(0xE6, 0xE6, 0xFF));
    // Set before ConnectCommands, so this text's textChanged does not create the highlighter; the
    // first real code does.
    m_code->setPlainText(QStringLiteral("\n欢迎使用妙码工坊v4.0！最新版本请到禾川主页 %1 下载。")
                             .arg(QString::fromLatin1(platform::MakerHomePage)));
    // Right-clicks emit customContextMenuRequested, which ConnectCommands routes to the code menu
    // instead of the editor's own menu.
    m_code->setContextMenuPolicy(Qt::CustomContextMenu);

    QFrame *codeButtons = Panel("Panel_CodeBtn", right, kPanelColor);
    codeButtons->setFixedHeight(30);
    rightLayout->addWidget(codeButtons);
    // Preview, copy and save are 88 wide and meet end to end at x 30, 118 and 206; help stands
    // apart at 393.
    m_buttons.change = SpeedButton("SpeedButton_Change", codeButtons, {2, 4, 23, 23}, QString(),
                                   QStringLiteral("change"));
    m_buttons.preview = SpeedButton("SpeedButton_Preview", codeButtons, {30, 4, 88, 23},
                                    QStringLiteral("预览特效"), QStringLiteral("preview"));
    m_buttons.copy = SpeedButton("SpeedButton_Copy", codeButtons, {118, 4, 88, 23},
                                 QStringLiteral("复制特效"), QStringLiteral("copy"));
    m_buttons.save = SpeedButton("SpeedButton_Save", codeButtons, {206, 4, 88, 23},
                                 QStringLiteral("保存特效"), QStringLiteral("save"));
    m_buttons.help = SpeedButton("SpeedButton_Help", codeButtons, {393, 4, 88, 23},
                                 QStringLiteral("使用帮助"), QStringLiteral("help"));
    for (QToolButton *b : {m_buttons.preview, m_buttons.copy, m_buttons.save, m_buttons.help})
        b->setCursor(Qt::PointingHandCursor);

    return right;
}

void TForm_Main::SetupMenus() {
    m_items.font = MenuItem(m_menuSet, "Set_Font", QStringLiteral("代码字体(&F)..."),
                            QStringLiteral("menu-font"));
    m_items.color = MenuItem(m_menuSet, "Set_Color", QStringLiteral("背景颜色(&C)..."),
                             QStringLiteral("menu-color"));
    m_items.highlight =
        MenuItem(m_menuSet, "Set_Highlight", QStringLiteral("语法着色(&H)"), QString());
    // Checked from the start to agree with m_highlight. ConnectCommands runs later, so this
    // setChecked does not call Set_HighlightClick.
    m_items.highlight->setCheckable(true);
    m_items.highlight->setChecked(true);
    // Separators get names as well: N1, N3, N2.
    MenuItem(m_menuSet, "N1", QStringLiteral("-"), QString());
    m_items.exit = MenuItem(m_menuSet, "menu_Exit", QStringLiteral("退出程序(&X)"),
                            QStringLiteral("menu-exit"));

    m_items.copy =
        MenuItem(m_menuCode, "Code_Copy", QStringLiteral("复制(&C)"), QStringLiteral("menu-copy"));
    m_items.paste = MenuItem(m_menuCode, "Code_Paste", QStringLiteral("粘贴(&V)"),
                             QStringLiteral("menu-paste"));
    m_items.cut =
        MenuItem(m_menuCode, "Code_Cut", QStringLiteral("剪切(&X)"), QStringLiteral("menu-cut"));
    MenuItem(m_menuCode, "N3", QStringLiteral("-"), QString());
    m_items.preview = MenuItem(m_menuCode, "Code_Preview", QStringLiteral("预览特效"),
                               QStringLiteral("menu-preview"));
    m_items.copyAll = MenuItem(m_menuCode, "Code_CopyAll", QStringLiteral("复制特效(&L)"),
                               QStringLiteral("menu-copy"));
    m_items.save = MenuItem(m_menuCode, "Code_Save", QStringLiteral("保存特效(&S)"),
                            QStringLiteral("menu-save"));

    m_items.find = MenuItem(m_menuTools, "Find_Efx", QStringLiteral("查找特效(&F)..."),
                            QStringLiteral("menu-find"));
    m_items.find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Ctrl+F works anywhere in the window, not only with the menu open.
    addAction(m_items.find);
    m_items.personal = MenuItem(m_menuTools, "Personal_Efx", QStringLiteral("个人特效箱(&P)..."),
                                QStringLiteral("menu-toolbox"));

    m_items.softHelp = MenuItem(m_menuHelp, "Soft_Help", QStringLiteral("使用方法(&H)"),
                                QStringLiteral("menu-book"));
    m_items.mail = MenuItem(m_menuHelp, "Write_Mail", QStringLiteral("咨询信箱(&E)"),
                            QStringLiteral("menu-mail"));
    m_items.homePage = MenuItem(m_menuHelp, "Tarvo_Homepage", QStringLiteral("禾川主页(&H)"),
                                QStringLiteral("menu-home"));
    MenuItem(m_menuHelp, "N2", QStringLiteral("-"), QString());
    m_items.about = MenuItem(m_menuHelp, "About_Me", QStringLiteral("关于本软件(&A)..."),
                             QStringLiteral("menu-face"));
    // F1 opens the help from anywhere in the window.
    m_items.softHelp->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(m_items.softHelp);
}

// Each controller takes the one made before it, so the browser, host and output must be made in
// this order. Widgets are handed over as pointers and stay owned by the window.
void TForm_Main::SetupControllers() {
    m_browser = new CategoryBrowser(m_list, m_countLabel, m_categoryButtons, this);
    m_browser->model()->setIcons(PictureIcon(QStringLiteral("list-plain")),
                                 PictureIcon(QStringLiteral("list-plugin")));
    m_host = new EffectHost(m_browser, m_panelCode, m_code,
                            {m_buttons.preview, m_buttons.copy, m_buttons.save}, this);
    // The host is given the menu items that match the preview, copy and save buttons.
    m_host->AddOutputControls({m_items.preview, m_items.copyAll, m_items.save});
    m_output = new EffectOutput(m_host, m_browser, m_code, this, this);
}

void TForm_Main::ConnectCommands() {
    // Window chrome and the list pane.
    connect(m_buttons.tarvo, &QToolButton::clicked, this, &TForm_Main::Image_TarvoClick);
    connect(m_buttons.minimize, &QToolButton::clicked, this, &TForm_Main::Image_MinimizeClick);
    connect(m_buttons.close, &QToolButton::clicked, this, &TForm_Main::Image_CloseClick);
    connect(m_buttons.down, &QToolButton::clicked, m_browser,
            &CategoryBrowser::SpeedButton_DownClick);
    connect(m_buttons.up, &QToolButton::clicked, m_browser, &CategoryBrowser::SpeedButton_UpClick);
    connect(m_buttons.email, &QToolButton::clicked, this, &TForm_Main::SpeedButton_EmailClick);
    connect(m_buttons.homePage, &QToolButton::clicked, this,
            &TForm_Main::SpeedButton_HomePageClick);

    // Every change of the selection, and the refill of the list (which drops
    // it), reaches the host's change handler.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, m_host,
            &EffectHost::ListView_EfxNameChange);
    connect(m_browser->model(), &QAbstractItemModel::modelReset, m_host,
            &EffectHost::ListView_EfxNameChange);

    // The code pane and the buttons under it.
    // The first code shown, and everything after it, is coloured.
    connect(m_code, &QPlainTextEdit::textChanged, this, &TForm_Main::AttachHighlighter,
            Qt::SingleShotConnection);
    // The click position is local to the pane and is mapped to screen coordinates for popup.
    connect(m_code, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menuCode->popup(m_code->mapToGlobal(pos)); });
    connect(m_buttons.change, &QToolButton::clicked, this, &TForm_Main::SpeedButton_ChangeClick);
    connect(m_buttons.preview, &QToolButton::clicked, m_output,
            &EffectOutput::SpeedButton_PreviewClick);
    connect(m_buttons.copy, &QToolButton::clicked, m_output, &EffectOutput::SpeedButton_CopyClick);
    connect(m_buttons.save, &QToolButton::clicked, m_output, &EffectOutput::SpeedButton_SaveClick);
    connect(m_buttons.help, &QToolButton::clicked, this, &TForm_Main::SpeedButton_HelpClick);

    // The menus.
    connect(m_items.font, &QAction::triggered, this, &TForm_Main::Set_FontClick);
    connect(m_items.color, &QAction::triggered, this, &TForm_Main::Set_ColorClick);
    // toggled carries the new checked state as the bool argument.
    connect(m_items.highlight, &QAction::toggled, this, &TForm_Main::Set_HighlightClick);
    // The Exit item goes through the close button's handler, so the plug-in is unloaded whichever
    // way the window is closed.
    connect(m_items.exit, &QAction::triggered, this, &TForm_Main::Image_CloseClick);
    connect(m_items.copy, &QAction::triggered, this, &TForm_Main::Code_CopyClick);
    connect(m_items.paste, &QAction::triggered, this, &TForm_Main::Code_PasteClick);
    connect(m_items.cut, &QAction::triggered, this, &TForm_Main::Code_CutClick);
    connect(m_items.preview, &QAction::triggered, m_output,
            &EffectOutput::SpeedButton_PreviewClick);
    connect(m_items.copyAll, &QAction::triggered, m_output, &EffectOutput::SpeedButton_CopyClick);
    connect(m_items.save, &QAction::triggered, m_output, &EffectOutput::SpeedButton_SaveClick);
    connect(m_items.find, &QAction::triggered, this, &TForm_Main::Find_EfxClick);
    connect(m_items.personal, &QAction::triggered, m_host, &EffectHost::Personal_EfxClick);
    connect(m_items.softHelp, &QAction::triggered, this, &TForm_Main::SpeedButton_HelpClick);
    connect(m_items.mail, &QAction::triggered, this, &TForm_Main::SpeedButton_EmailClick);
    connect(m_items.homePage, &QAction::triggered, this, &TForm_Main::SpeedButton_HomePageClick);
    connect(m_items.about, &QAction::triggered, this, &TForm_Main::About_MeClick);
}

// Called once by the constructor, after every connection is made.
void TForm_Main::FormCreate() {
    m_browser->LoadCategoryList(EffectCategory::Good);
    m_host->SetInitialState();
}

bool TForm_Main::event(QEvent *event) {
    // While a dialog or a menu blocked the window, the window system's
    // crossing events did not reach it: the button the pointer was on when
    // the menu opened never heard that the pointer left.
    if (event->type() == QEvent::WindowUnblocked)
        QMetaObject::invokeMethod(this, &TForm_Main::ClearStaleHover, Qt::QueuedConnection);
    // Queued, ClearStaleHover runs only after this unblock event has been fully handled.
    return QWidget::event(event);
}

// Only buttons still flagged as under the mouse whose rectangle no longer holds the pointer are
// changed; a button the pointer really is on keeps its hover. The flag is cleared, a synthetic
// Leave lets the style drop its hover state, and update repaints without the frame.
void TForm_Main::ClearStaleHover() {
    const QPoint pointer = QCursor::pos();
    const QList<QToolButton *> buttons = findChildren<QToolButton *>();
    for (QToolButton *button : buttons) {
        if (!button->testAttribute(Qt::WA_UnderMouse) ||
            button->rect().contains(button->mapFromGlobal(pointer)))
            continue;
        button->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        button->update();
    }
}

// Title events that DispatchTitleMouse consumes stop here. Every other event, the code panel's
// resize included, still goes on to the base class.
bool TForm_Main::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_imageTop) {
        if (DispatchTitleMouse(this, m_imageTop, event))
            return true;
    } else if (watched == m_panelCode && event->type() == QEvent::Resize) {
        // The code pane fills the panel inside its bevel; a plug-in's form
        // lies on top of it.
        const int inset = m_panelCode->frameWidth();
        // With the Panel|Raised frame and lineWidth 1 the inset is 1, so on a 400×300 panel the
        // editor covers (1,1) to (398,298), inside the bevel.
        m_code->setGeometry(m_panelCode->rect().adjusted(inset, inset, -inset, -inset));
        // The pane's height changed, so the number of visible lines did too.
        UpdateHighlightScreen();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_Main::Image_TopMouseDown(Qt::MouseButton button, QPoint pos) {
    // Whether the left button was pressed is passed on as a flag, together with the position.
    m_drag.MouseDown(this, button == Qt::LeftButton, pos);
}

void TForm_Main::Image_TopMouseMove(QPoint pos) {
    m_drag.MouseMove(this, pos);
}

void TForm_Main::Image_TopMouseUp() {
    m_drag.MouseUp();
}

void TForm_Main::Image_MinimizeClick() {
    showMinimized();
}

void TForm_Main::Image_CloseClick() {
    // The plug-in is unloaded before the window closes.
    m_host->UnloadPlugin();
    close();
}

// Puts the list back to 185 pixels and gives the rest to the code. For example, 678 - 5 = 673
// yields {185, 488}.
void TForm_Main::SpeedButton_ChangeClick() {
    const int total = m_splitter->width() - m_splitter->handleWidth();
    m_splitter->setSizes({185, total - 185});
}

void TForm_Main::Code_CopyClick() {
    m_code->copy();
}

void TForm_Main::Code_PasteClick() {
    m_code->paste();
}

void TForm_Main::Code_CutClick() {
    m_code->cut();
}

// The dialog opens on m_lastFont, not on the pane's current font. Cancelling changes nothing.
// Accepting stores the font, applies it, and recounts the visible lines because the line spacing
// changed.
void TForm_Main::Set_FontClick() {
    // The dialogs are made when first used: building them costs start-up time.
    if (!m_fontDialog) {
        m_fontDialog = new QFontDialog(this);
        m_fontDialog->setObjectName(QStringLiteral("FontDialog_SetFont"));
        m_fontDialog->setOption(QFontDialog::DontUseNativeDialog);
    }
    m_fontDialog->setCurrentFont(m_lastFont);
    // exec blocks the window; once the dialog closes, WindowUnblocked triggers ClearStaleHover.
    if (m_fontDialog->exec() != QDialog::Accepted)
        return;
    m_lastFont = m_fontDialog->selectedFont();
    m_code->setFont(m_lastFont);
    UpdateHighlightScreen();
}

// Works like Set_FontClick: it opens on m_lastColor, and on accept the colour is stored and
// applied to the pane and the highlighter.
void TForm_Main::Set_ColorClick() {
    if (!m_colorDialog) {
        m_colorDialog = new QColorDialog(this);
        m_colorDialog->setObjectName(QStringLiteral("ColorDialog_SetColor"));
        m_colorDialog->setOption(QColorDialog::DontUseNativeDialog);
    }
    m_colorDialog->setCurrentColor(m_lastColor);
    if (m_colorDialog->exec() != QDialog::Accepted)
        return;
    m_lastColor = m_colorDialog->selectedColor();
    SetCodeBackground(m_lastColor);
}

// Before the highlighter exists only m_highlight is recorded, and AttachHighlighter honours it
// when the highlighter is made.
void TForm_Main::Set_HighlightClick(bool on) {
    // Like the font and the colour, the choice lasts until the program ends.
    m_highlight = on;
    if (!m_highlighter)
        return;
    if (on) {
        m_highlighter->Attach(m_code->document());
    } else {
        m_highlighter->Attach(nullptr); // takes the colours off
    }
}

// Runs when the pane's text first changes after start-up. It hands the new highlighter the
// background and line count recorded so far, and attaches it only if highlighting is switched on.
void TForm_Main::AttachHighlighter() {
    if (m_highlighter)
        return;
    m_highlighter = new CodeHighlighter(this);
    m_highlighter->SetBackground(m_codeBackground);
    UpdateHighlightScreen();
    if (m_highlight)
        m_highlighter->Attach(m_code->document());
}

void TForm_Main::UpdateHighlightScreen() {
    if (!m_highlighter)
        return;
    // The lines the pane can show at once, the partly shown last one
    // included; the height of the whole pane is known before it is shown.
    const int spacing = qMax(1, QFontMetrics(m_code->font()).lineSpacing());
    // qMax keeps the divisor at least 1. A 400-pixel pane at 16-pixel spacing gives 400 / 16 + 2 =
    // 27 lines.
    m_highlighter->SetScreenLines(m_code->height() / spacing + 2);
}

// The colour is always recorded, even with no highlighter yet. The text colour is set again on
// every call.
void TForm_Main::SetCodeBackground(const QColor &color) {
    m_codeBackground = color;
    if (m_highlighter)
        m_highlighter->SetBackground(color);
    // The pane draws its background through its viewport, and under the
    // window's style sheet the viewport keeps the palette it was polished
    // with: the colours go to both.
    for (QWidget *w : {static_cast<QWidget *>(m_code), m_code->viewport()}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, color);
        p.setColor(QPalette::Text, QColor(0xAB, 0x54, 0x54));
        w->setPalette(p);
    }
}

void TForm_Main::SpeedButton_HelpClick() {
    ShowProgramHelp(this);
}

// Does nothing until SetAboutBox has given a box; the box is centred on the main window's frame
// and shown modally.
void TForm_Main::About_MeClick() {
    if (!m_about)
        return;
    m_about->move(frameGeometry().center() - m_about->rect().center());
    m_about->exec();
}

// Opens the page address through the platform shell.
void TForm_Main::Image_TarvoClick() {
    platform::ShellOpenUrl(QUrl(QString::fromLatin1(platform::MakerHomePage)));
}

void TForm_Main::SpeedButton_HomePageClick() {
    Image_TarvoClick();
}

// A mailto: link with the mailbox address, opened through the platform shell.
void TForm_Main::SpeedButton_EmailClick() {
    platform::ShellOpenUrl(
        QUrl(QStringLiteral("mailto:") + QString::fromLatin1(platform::MakerMailbox)));
}

// show, raise and activateWindow also bring forward a find window that is already open behind the
// main window. The text box is found by object name; if no child has that name, focus stays where
// it is.
void TForm_Main::Find_EfxClick() {
    // Made on first use, so nothing of it costs start-up time.
    if (!m_find)
        m_find = new TForm_Find(this);
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    if (auto *edit = m_find->findChild<QWidget *>(QStringLiteral("Edit_FindText")))
        edit->setFocus();
}
