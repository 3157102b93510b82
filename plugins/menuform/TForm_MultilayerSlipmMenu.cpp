/*
 * Builds the sliding-menu generator form by hand with fixed geometry, fills its list with sample
 * rows and edits those rows through the name, address, target and type controls. ListView1 is the
 * only store of rows: Add, Modify, Delete, Clear, Up and Down change its items, and clicking a row
 * copies the row back into the edit controls. GenerateCode reads the rows, the seven swatch
 * colours and the template held in the hidden RichEdit1, and passes them all to the writer's
 * WritePage. The widgets must exist before the handlers are connected and before FormCreate adds
 * rows, since both work through the widget pointers.
 */
#include "TForm_MultilayerSlipmMenu.h"

#include "ColorSwatch.h"
#include "GridLineDelegate.h"
#include "MenuItem.h"
#include "MenuPageColors.h"

#include "platform/AppMessageBox.h"
#include "platform/FileDialog.h"
#include "pluginform/PluginText.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSvgRenderer>
#include <QToolButton>
#include <QTreeWidget>

// The form's pictures live in the library's resources; registering them
// here also links them in from the static library.
static void registerPictures() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why it sits in a global
    // function; the name must match the resource file's base name.
    Q_INIT_RESOURCE(menuform);
}

namespace menuform {

namespace {

using pluginform::txt;

// The address field shows this text after every reset, so a linked row added without editing the
// field gets it as its address.
QString defaultUrl() {
    return txt("http://");
}

// Positions of the type choice.
enum MenuTypeChoice { MainMenuWithoutLink = 0, MainMenuWithLink = 1, SubMenuChoice = 2 };

// Column indices of ListView1, in the order of the header labels and of MenuItem's fields;
// swapRows walks KindColumn to TargetColumn and needs them to be consecutive.
enum Column { KindColumn = 0, NameColumn = 1, UrlColumn = 2, TargetColumn = 3 };

// Renders the SVG resource into a transparent pixmap of exactly `size`, so the icon is drawn at
// that size; a resource that cannot be loaded leaves the pixmap blank.
QIcon svgIcon(const char *resource, QSize size) {
    QSvgRenderer renderer(txt(resource));
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // Painting is finished before the pixmap is handed to QIcon, so the icon holds the complete
    // drawing.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// m_writer keeps its own copy of the writer's two function pointers, so the form no longer depends
// on the `writer` it was given once construction is over.
TForm_MultilayerSlipmMenu::TForm_MultilayerSlipmMenu(const MenuPageWriter &writer, QWidget *parent)
    : EmbeddedForm(txt("Form_MultilayerSlipmMenu"), parent), m_writer(writer) {
    // Must run before buildLayout, because buildMenuSettings loads the button icons from these
    // resources.
    registerPictures();

    buildLayout();
    connectHandlers();

    // The swatches exist only after buildLayout; these are the colours the page gets until the
    // user chooses others.
    Shape_MenuBarBkColor->setColor(QColor(0xCC, 0xCC, 0xCC));
    Shape_MenuBarBorderColor->setColor(QColor(0x99, 0x99, 0x99));
    Shape_MenuBarFontColor->setColor(QColor(0x00, 0x00, 0x00));
    Shape_MenuBkColor->setColor(QColor(0xF4, 0xF4, 0xF4));
    Shape_MenuOverBorderColor->setColor(QColor(0x99, 0x99, 0x99));
    Shape_MenuOverBkColor->setColor(QColor(0xCC, 0xCC, 0xCC));
    Shape_MenuFontColor->setColor(QColor(0x00, 0x00, 0x00));

    // Runs last because it adds its sample rows to ListView1, which buildLayout created.
    FormCreate();
}

// adjustSize fits the label to its text after the move; callers that need a fixed width set the
// geometry again afterwards.
QLabel *TForm_MultilayerSlipmMenu::addLabel(QWidget *parent, const char *name, const char *text,
                                            int x, int y) {
    auto *label = new QLabel(txt(text), parent);
    label->setObjectName(txt(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

// Every swatch is a fixed 18 by 18 square at (x, y) inside `parent`.
ColorSwatch *TForm_MultilayerSlipmMenu::addSwatch(QWidget *parent, const char *name, int x, int y) {
    auto *swatch = new ColorSwatch(parent);
    swatch->setObjectName(txt(name));
    swatch->setGeometry(x, y, 18, 18);
    return swatch;
}

QToolButton *TForm_MultilayerSlipmMenu::addSpeedButton(QWidget *parent, const char *name,
                                                       const char *text, const QRect &geometry) {
    QToolButton *button = newSpeedButton(parent, name, text);
    button->setGeometry(geometry);
    return button;
}

// Builds the three group boxes, then the hidden template holder, the colour dialog and the
// keyboard order.
void TForm_MultilayerSlipmMenu::buildLayout() {
    buildDescription();
    buildBasicSettings();
    buildMenuSettings();

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(txt("RichEdit1"));
    // The y of 800 puts the control below the form's visible area.
    RichEdit1->setGeometry(8, 800, 337, 65);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // NoFocus keeps Tab from ever landing in the hidden control.
    RichEdit1->setFocusPolicy(Qt::NoFocus);
    // Each template line is followed by "\n", the last one included, so GenerateCode can turn
    // every line end into CR LF: the lines "a" and "b" are stored as "a\nb\n" and later become
    // "a\r\nb\r\n".
    RichEdit1->setPlainText(m_writer.TemplateLines().join(QChar(u'\n')) + QChar(u'\n'));
    // It lies below the client area; keep it out of sight also when the
    // form is stretched over a taller panel.
    RichEdit1->hide();

    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(txt("ColorDialog1"));
    // The dialog is Qt's own widget rather than the platform's native one.
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);
    // The dialog starts on the last colour chosen, which is black until one is picked.
    ColorDialog1->setCurrentColor(m_lastChosenColor);

    // The bar text field and both combo boxes take focus only on a click, so Tab moves through
    // just the list, the name field and the address field.
    setTabOrder(ListView1, Edit_MenuText);
    setTabOrder(Edit_MenuText, Edit_MenuURL);
}

void TForm_MultilayerSlipmMenu::buildDescription() {
    GroupBox1 = new QGroupBox(txt("多级滑动菜单"), this);
    GroupBox1->setObjectName(txt("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 473, 63);
    // The group box title is drawn in black whatever colour the style's palette gives.
    QPalette pal = GroupBox1->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    GroupBox1->setPalette(pal);

    QLabel *label1 =
        addLabel(GroupBox1, "Label1",
                 "菜单是网页中必备的元素，一个好样式的菜单既增加页面的美观程度，又会给浏", 40, 20);
    // setGeometry replaces the size adjustSize gave, so each description line is 12 pixels high
    // and has a fixed width.
    label1->setGeometry(40, 20, 420, 12); // a label paints no background of its own
    QLabel *label2 =
        addLabel(GroupBox1, "Label2",
                 "览者带去很多方便，多级滑动菜单就是其中的一种样式，堪称菜单中的精品。", 16, 39);
    label2->setGeometry(16, 39, 408, 12);
}

// Lays out two rows of labels and swatches, menu colours at y 18 and title-bar text and colours at
// y 42; the swatch pointers set here are the ones the constructor colours and GenerateCode reads.
void TForm_MultilayerSlipmMenu::buildBasicSettings() {
    GroupBox2 = new QGroupBox(txt("基本设置"), this);
    GroupBox2->setObjectName(txt("GroupBox2"));
    GroupBox2->setGeometry(8, 80, 473, 65);

    addLabel(GroupBox2, "Label14", "菜单设置：背景颜色", 13, 18);
    Shape_MenuBkColor = addSwatch(GroupBox2, "Shape_MenuBkColor", 126, 15);
    addLabel(GroupBox2, "Label13", "字体颜色", 149, 18);
    Shape_MenuFontColor = addSwatch(GroupBox2, "Shape_MenuFontColor", 200, 15);
    addLabel(GroupBox2, "Label11", "激活菜单设置：背景颜色", 226, 18);
    Shape_MenuOverBkColor = addSwatch(GroupBox2, "Shape_MenuOverBkColor", 364, 15);
    addLabel(GroupBox2, "Label12", "边框颜色", 389, 18);
    Shape_MenuOverBorderColor = addSwatch(GroupBox2, "Shape_MenuOverBorderColor", 444, 15);

    addLabel(GroupBox2, "Label10", "导航菜单设置：文字", 13, 42);
    // The bar text starts as the same text as the description box's title.
    Edit_MenuBarText = new QLineEdit(txt("多级滑动菜单"), GroupBox2);
    Edit_MenuBarText->setObjectName(txt("Edit_MenuBarText"));
    Edit_MenuBarText->setGeometry(126, 39, 92, 20);
    Edit_MenuBarText->setFocusPolicy(Qt::ClickFocus);
    addLabel(GroupBox2, "Label6", "背景颜色", 226, 42);
    Shape_MenuBarBkColor = addSwatch(GroupBox2, "Shape_MenuBarBkColor", 284, 39);
    addLabel(GroupBox2, "Label5", "边框颜色", 309, 42);
    Shape_MenuBarBorderColor = addSwatch(GroupBox2, "Shape_MenuBarBorderColor", 364, 39);
    addLabel(GroupBox2, "Label7", "字体颜色", 389, 42);
    Shape_MenuBarFontColor = addSwatch(GroupBox2, "Shape_MenuBarFontColor", 444, 39);
}

// Builds the row editor: name, target, address with a file picker, type, the six row buttons and
// the list inside its outline.
void TForm_MultilayerSlipmMenu::buildMenuSettings() {
    GroupBox3 = new QGroupBox(txt("菜单设置"), this);
    GroupBox3->setObjectName(txt("GroupBox3"));
    GroupBox3->setGeometry(8, 152, 473, 209);

    addLabel(GroupBox3, "Label9", "菜单名称：", 13, 20);
    Edit_MenuText = new QLineEdit(GroupBox3);
    Edit_MenuText->setObjectName(txt("Edit_MenuText"));
    Edit_MenuText->setGeometry(75, 16, 206, 20);

    addLabel(GroupBox3, "Label8", "页面打开方式：", 292, 20);
    ComboBox_URLType = new QComboBox(GroupBox3);
    ComboBox_URLType->setObjectName(txt("ComboBox_URLType"));
    ComboBox_URLType->setEditable(false);
    // These four item texts are the targets written into rows; ListView1Click finds a row's target
    // again by exact, case-sensitive text.
    ComboBox_URLType->addItems({txt("_blank"), txt("_top"), txt("_self"), txt("_parent")});
    ComboBox_URLType->setCurrentIndex(0);
    ComboBox_URLType->setGeometry(384, 17, 80, 20);
    ComboBox_URLType->setFocusPolicy(Qt::ClickFocus);
    ComboBox_URLType->setCursor(Qt::PointingHandCursor);

    addLabel(GroupBox3, "Label4", "链接地址：", 13, 46);
    Edit_MenuURL = new QLineEdit(defaultUrl(), GroupBox3);
    Edit_MenuURL->setObjectName(txt("Edit_MenuURL"));
    Edit_MenuURL->setGeometry(75, 43, 302, 20);

    SpeedButton_Html =
        addSpeedButton(GroupBox3, "SpeedButton_Html", "选择文件", QRect(384, 43, 78, 20));
    SpeedButton_Html->setIcon(svgIcon(":/menuform/magnifier.svg", QSize(16, 16)));
    SpeedButton_Html->setIconSize(QSize(16, 16));
    SpeedButton_Html->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    addLabel(GroupBox3, "Label3", "类型：", 13, 71);
    ComboBox_MenuType = new QComboBox(GroupBox3);
    ComboBox_MenuType->setObjectName(txt("ComboBox_MenuType"));
    ComboBox_MenuType->setEditable(false);
    // The order of these items must stay MainMenuWithoutLink, MainMenuWithLink, SubMenuChoice,
    // since the code compares currentIndex() against those values.
    ComboBox_MenuType->addItems({txt("主菜单(不带链接)"), txt("主菜单(带有链接)"), txt("子菜单")});
    ComboBox_MenuType->setCurrentIndex(MainMenuWithoutLink);
    ComboBox_MenuType->setGeometry(49, 68, 128, 20);
    ComboBox_MenuType->setFocusPolicy(Qt::ClickFocus);
    ComboBox_MenuType->setCursor(Qt::PointingHandCursor);

    SpeedButton_Add =
        addSpeedButton(GroupBox3, "SpeedButton_Add", "【添加】", QRect(184, 68, 52, 22));
    SpeedButton_Modify =
        addSpeedButton(GroupBox3, "SpeedButton_Modify", "【修改】", QRect(240, 68, 52, 22));
    SpeedButton_Del =
        addSpeedButton(GroupBox3, "SpeedButton_Del", "【删除】", QRect(296, 68, 52, 22));
    SpeedButton_Clear =
        addSpeedButton(GroupBox3, "SpeedButton_Clear", "【清除】", QRect(352, 68, 52, 22));
    // The move buttons carry only an icon, so their tooltips are the only text they show.
    SpeedButton_Down = addSpeedButton(GroupBox3, "SpeedButton_Down", "", QRect(415, 68, 22, 22));
    SpeedButton_Down->setIcon(svgIcon(":/menuform/down.svg", QSize(16, 14)));
    SpeedButton_Down->setIconSize(QSize(16, 14));
    SpeedButton_Down->setToolTip(txt("向下移动菜单"));
    SpeedButton_Up = addSpeedButton(GroupBox3, "SpeedButton_Up", "", QRect(440, 68, 22, 22));
    SpeedButton_Up->setIcon(svgIcon(":/menuform/up.svg", QSize(16, 14)));
    SpeedButton_Up->setIconSize(QSize(16, 14));
    SpeedButton_Up->setToolTip(txt("向上移动菜单"));

    // The outline around the list, drawn in the frame's foreground colour.
    Shape1 = new QFrame(GroupBox3);
    Shape1->setObjectName(txt("Shape1"));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(1);
    QPalette framePalette = Shape1->palette();
    framePalette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0xFF));
    Shape1->setPalette(framePalette);
    // The outline is one pixel larger than the list on every side (8,95 457×105 against 9,96
    // 455×103), so its one-pixel line shows all round the list.
    Shape1->setGeometry(8, 95, 457, 105);

    ListView1 = new QTreeWidget(GroupBox3);
    ListView1->setObjectName(txt("ListView1"));
    ListView1->setGeometry(9, 96, 455, 103);
    ListView1->setColumnCount(4);
    ListView1->setHeaderLabels({txt("类型"), txt("菜单名称"), txt("链接地址"), txt("打开方式")});
    // The widths add up to 430 pixels of the list's 455; with the last section not stretched, any
    // space left over stays empty.
    const int widths[] = {60, 110, 200, 60};
    for (int c = 0; c < 4; ++c)
        ListView1->header()->resizeSection(c, widths[c]);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionsClickable(false);
    ListView1->header()->setSectionsMovable(false);
    // Rows are flat top-level items, so there is no root decoration and nothing to expand.
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    // Every row takes the one height from GridLineDelegate::sizeHint, so the view need not measure
    // each row.
    ListView1->setUniformRowHeights(true);
    // With single selection singleSelectedRow sees at most one row, and a click selects the whole
    // row.
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setAllColumnsShowFocus(true);
    // Cells are never edited in place; rows change only through the edit controls and the buttons.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setFrameShape(QFrame::NoFrame);
    // The delegate has ListView1 as its parent and is deleted with it.
    ListView1->setItemDelegate(new GridLineDelegate(ListView1));
    QPalette listPalette = ListView1->palette();
    listPalette.setColor(QPalette::Base, Qt::white);
    // The selected row stays marked while the list has no focus.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        listPalette.setColor(QPalette::Inactive, role, listPalette.color(QPalette::Active, role));
    ListView1->setPalette(listPalette);
}

// Runs after buildLayout, since every connection needs the widget pointers already set.
void TForm_MultilayerSlipmMenu::connectHandlers() {
    using F = TForm_MultilayerSlipmMenu;
    connect(SpeedButton_Add, &QToolButton::clicked, this, &F::SpeedButton_AddClick);
    connect(SpeedButton_Modify, &QToolButton::clicked, this, &F::SpeedButton_ModifyClick);
    connect(SpeedButton_Del, &QToolButton::clicked, this, &F::SpeedButton_DelClick);
    connect(SpeedButton_Clear, &QToolButton::clicked, this, &F::SpeedButton_ClearClick);
    connect(SpeedButton_Up, &QToolButton::clicked, this, &F::SpeedButton_UpClick);
    connect(SpeedButton_Down, &QToolButton::clicked, this, &F::SpeedButton_DownClick);
    connect(SpeedButton_Html, &QToolButton::clicked, this, &F::SpeedButton_HtmlClick);
    // ListView1Click reads the current selection rather than the clicked item it is sent.
    connect(ListView1, &QTreeWidget::itemClicked, this, &F::ListView1Click);
    connect(Shape_MenuBkColor, &ColorSwatch::mousePressed, this, &F::Shape_MenuBkColorMouseDown);
    connect(Shape_MenuFontColor, &ColorSwatch::mousePressed, this,
            &F::Shape_MenuFontColorMouseDown);
    connect(Shape_MenuOverBkColor, &ColorSwatch::mousePressed, this,
            &F::Shape_MenuOverBkColorMouseDown);
    connect(Shape_MenuOverBorderColor, &ColorSwatch::mousePressed, this,
            &F::Shape_MenuOverBorderColorMouseDown);
    connect(Shape_MenuBarBkColor, &ColorSwatch::mousePressed, this,
            &F::Shape_MenuBarBkColorMouseDown);
    connect(Shape_MenuBarBorderColor, &ColorSwatch::mousePressed, this,
            &F::Shape_MenuBarBorderColorMouseDown);
    connect(Shape_MenuBarFontColor, &ColorSwatch::mousePressed, this,
            &F::Shape_MenuBarFontColorMouseDown);
}

// Copies each row's four column texts into a MenuItem in list order, reads the seven swatch
// colours and the bar text, and leaves checking the rows and building the page to the writer.
QString TForm_MultilayerSlipmMenu::GenerateCode() {
    const int count = ListView1->topLevelItemCount();
    QList<MenuItem> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *item = ListView1->topLevelItem(i);
        rows.append(MenuItem{item->text(KindColumn), item->text(NameColumn), item->text(UrlColumn),
                             item->text(TargetColumn)});
    }
    MenuPageColors colors;
    colors.MenuBarBkColor = Shape_MenuBarBkColor->color();
    colors.MenuBarBorderColor = Shape_MenuBarBorderColor->color();
    colors.MenuBarFontColor = Shape_MenuBarFontColor->color();
    colors.MenuBkColor = Shape_MenuBkColor->color();
    colors.MenuOverBorderColor = Shape_MenuOverBorderColor->color();
    colors.MenuOverBkColor = Shape_MenuOverBkColor->color();
    colors.MenuFontColor = Shape_MenuFontColor->color();
    // The template control gives its lines separated by "\n"; the page uses
    // CR LF throughout.
    QString templateText = RichEdit1->toPlainText();
    // Turns every "\n" into CR LF, so "a\nb\n" becomes "a\r\nb\r\n".
    templateText.replace(QChar(u'\n'), QLatin1String("\r\n"));

    QString page = m_writer.WritePage(Edit_MenuBarText->text(), colors, rows, templateText);

    // The rows were walked by selecting each in turn: a refused first row
    // stays selected, a finished page leaves the last row selected.
    if (count > 0) {
        // The same exact-text test as the second check of MenuRowsRefusal; with an empty list the
        // selection is left as it is.
        if (rows.first().Kind != QStringView(MainMenuKind))
            selectRow(ListView1->topLevelItem(0));
        else
            selectRow(ListView1->topLevelItem(count - 1));
    }
    return page;
}

// Fills the list with four main-menu rows, three of them followed by sub-menu rows; a main row
// without link holds NoLink as both address and target, which is how ListView1Click tells it apart
// from a linked main row.
void TForm_MultilayerSlipmMenu::FormCreate() {
    const QString main = QStringView(MainMenuKind).toString();
    const QString sub = QStringView(SubMenuKind).toString();
    const QString none = QStringView(NoLink).toString();
    const QString blank = txt("_blank");
    const QString top = txt("_top");
    const QString mail = txt("mailto:support@hechuan.example");

    AddMenuItem(main, txt("禾川软件"), none, none);
    AddMenuItem(sub, txt("妙笔网页助手"), txt("http://www.hechuan.example/products/miaobi.htm"),
                blank);
    AddMenuItem(sub, txt("禾川图片管家"), txt("http://www.hechuan.example/products/tupian.htm"),
                blank);
    AddMenuItem(sub, txt("禾川记事本"), txt("http://www.hechuan.example/products/jishi.htm"),
                blank);
    AddMenuItem(sub, txt("联系我们"), mail, top);

    AddMenuItem(main, txt("光影电影网"), none, none);
    AddMenuItem(sub, txt("动作片"), txt("http://www.guangying.example/dongzuo/"), blank);
    AddMenuItem(sub, txt("喜剧片"), txt("http://www.guangying.example/xiju/"), blank);
    AddMenuItem(sub, txt("爱情片"), txt("http://www.guangying.example/aiqing/"), blank);
    AddMenuItem(sub, txt("科幻片"), txt("http://www.guangying.example/kehuan/"), blank);
    AddMenuItem(sub, txt("恐怖片"), txt("http://www.guangying.example/kongbu/"), blank);
    AddMenuItem(sub, txt("战争片"), txt("http://www.guangying.example/zhanzheng/"), blank);
    AddMenuItem(sub, txt("动画片"), txt("http://www.guangying.example/donghua/"), blank);

    AddMenuItem(main, txt("常去的网站"), none, none);
    AddMenuItem(sub, txt("星河门户"), txt("http://www.xinghe.example/"), blank);
    AddMenuItem(sub, txt("云帆门户"), txt("http://www.yunfan.example/"), blank);
    AddMenuItem(sub, txt("飞速下载"), txt("http://www.feisu-download.example/"), blank);
    AddMenuItem(sub, txt("华夏软件园"), txt("http://www.huaxia-soft.example/"), blank);
    AddMenuItem(sub, txt("光影论坛"), txt("http://bbs.guangying.example/"), blank);

    AddMenuItem(main, txt("联系我们"), mail, top);
}

// Stores the texts as given, without checks; a kind that is not exactly the main-menu text fails
// GenerateCode's first-row test, and any kind other than the sub-menu text reads back as a main
// menu in ListView1Click.
void TForm_MultilayerSlipmMenu::AddMenuItem(const QString &kind, const QString &name,
                                            const QString &url, const QString &target) {
    auto *item = new QTreeWidgetItem(QStringList{kind, name, url, target});
    ListView1->addTopLevelItem(item);
}

// Choice 0 writes the main-menu kind with NoLink as address and target; choice 1 writes the
// main-menu kind with the address field and the selected target; choice 2 writes the sub-menu kind
// with the address and target.
void TForm_MultilayerSlipmMenu::writeEditFields(QTreeWidgetItem *item) {
    const int choice = ComboBox_MenuType->currentIndex();
    const bool sub = choice == SubMenuChoice;
    item->setText(KindColumn, QStringView(sub ? SubMenuKind : MainMenuKind).toString());
    item->setText(NameColumn, Edit_MenuText->text());
    if (choice == MainMenuWithoutLink) {
        item->setText(UrlColumn, QStringView(NoLink).toString());
        item->setText(TargetColumn, QStringView(NoLink).toString());
    } else {
        item->setText(UrlColumn, Edit_MenuURL->text());
        item->setText(TargetColumn, ComboBox_URLType->currentText());
    }
}

// Clears the name, restores the default address and puts the focus on the name for the next entry;
// the type and target choices stay as they are.
void TForm_MultilayerSlipmMenu::resetEditFields() {
    Edit_MenuText->clear();
    Edit_MenuURL->setText(defaultUrl());
    Edit_MenuText->setFocus(Qt::OtherFocusReason);
}

// Returns null when no row is selected, and every handler that works on one row then does nothing.
QTreeWidgetItem *TForm_MultilayerSlipmMenu::singleSelectedRow() const {
    const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
    return selected.size() == 1 ? selected.first() : nullptr;
}

// Makes `item` the current row and the only selected one, with the whole row marked.
void TForm_MultilayerSlipmMenu::selectRow(QTreeWidgetItem *item) {
    ListView1->setCurrentItem(item, 0,
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Swaps the texts and leaves the items in place, so the caller has to select the other item for
// the selection to follow the moved texts.
void TForm_MultilayerSlipmMenu::swapRows(QTreeWidgetItem *a, QTreeWidgetItem *b) {
    for (int c = KindColumn; c <= TargetColumn; ++c) {
        const QString text = a->text(c);
        a->setText(c, b->text(c));
        b->setText(c, text);
    }
}

// Only an empty name is refused; the address and target are taken as they stand and the new row
// goes at the end of the list.
void TForm_MultilayerSlipmMenu::SpeedButton_AddClick() {
    if (Edit_MenuText->text().isEmpty()) {
        platform::AppMessageBox(txt("特效信息不完整"), txt("错误"), platform::MB_ICONSTOP_OK);
        return;
    }
    // The item is made without a parent; addTopLevelItem gives it to the list.
    auto *item = new QTreeWidgetItem;
    writeEditFields(item);
    ListView1->addTopLevelItem(item);
    resetEditFields();
}

// Needs a selected row and a non-empty name, overwrites that row in place and leaves the edit
// fields as they are.
void TForm_MultilayerSlipmMenu::SpeedButton_ModifyClick() {
    QTreeWidgetItem *item = singleSelectedRow();
    if (!item)
        return;
    if (Edit_MenuText->text().isEmpty()) {
        platform::AppMessageBox(txt("特效信息不完整"), txt("错误"), platform::MB_ICONSTOP_OK);
        return;
    }
    writeEditFields(item);
}

void TForm_MultilayerSlipmMenu::SpeedButton_DelClick() {
    QTreeWidgetItem *item = singleSelectedRow();
    if (!item)
        return;
    // Deleting a QTreeWidgetItem also takes it out of its tree.
    delete item;
    // Clears the selection so that no row is left marked after the delete.
    ListView1->clearSelection();
    resetEditFields();
}

// Removes every row, the sample rows included; the colours and the bar text stay.
void TForm_MultilayerSlipmMenu::SpeedButton_ClearClick() {
    ListView1->clear();
    resetEditFields();
}

// A selected row at position 3 swaps its texts with row 2, and the selection moves to row 2 with
// them.
void TForm_MultilayerSlipmMenu::SpeedButton_UpClick() {
    QTreeWidgetItem *item = singleSelectedRow();
    if (!item)
        return;
    const int p = ListView1->indexOfTopLevelItem(item);
    // Covers both the first row (0) and a row that could not be found (-1).
    if (p <= 0)
        return;
    QTreeWidgetItem *above = ListView1->topLevelItem(p - 1);
    swapRows(item, above);
    selectRow(above);
}

void TForm_MultilayerSlipmMenu::SpeedButton_DownClick() {
    QTreeWidgetItem *item = singleSelectedRow();
    if (!item)
        return;
    const int p = ListView1->indexOfTopLevelItem(item);
    // The last row, at count − 1, has nothing below it to swap with.
    if (p < 0 || p >= ListView1->topLevelItemCount() - 1)
        return;
    QTreeWidgetItem *below = ListView1->topLevelItem(p + 1);
    swapRows(item, below);
    selectRow(below);
}

// With the type set to main menu without link the button does nothing, because writeEditFields
// would put NoLink in place of the address anyway.
void TForm_MultilayerSlipmMenu::SpeedButton_HtmlClick() {
    if (ComboBox_MenuType->currentIndex() == MainMenuWithoutLink)
        return;
    const QString file = platform::FileDialog::GetOpenFileName(
        this, txt("OpenDialog1"), txt("选择网页文件"), QString(), {txt("网页文件(*.htm;*.html)")});
    // A chosen file path goes into the address field as it is; cancelling leaves the field
    // unchanged.
    if (!file.isEmpty())
        Edit_MenuURL->setText(file);
}

// Copies the selected row back into the edit controls.
void TForm_MultilayerSlipmMenu::ListView1Click() {
    const QTreeWidgetItem *item = singleSelectedRow();
    if (!item)
        return;
    const QString kind = item->text(KindColumn);
    const QString target = item->text(TargetColumn);
    Edit_MenuText->setText(item->text(NameColumn));
    Edit_MenuURL->setText(item->text(UrlColumn));
    const int targetIndex =
        ComboBox_URLType->findText(target, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A NoLink target matches no item, so the target choice keeps its last value.
    if (targetIndex >= 0)
        ComboBox_URLType->setCurrentIndex(targetIndex);
    // A row of sub-menu kind "子菜单 -" with target "_top" sets the target to index 1 and the type to
    // SubMenuChoice; any other kind counts as a main menu, without link when its target is NoLink.
    if (kind == QStringView(SubMenuKind))
        ComboBox_MenuType->setCurrentIndex(SubMenuChoice);
    else if (target == QStringView(NoLink))
        ComboBox_MenuType->setCurrentIndex(MainMenuWithoutLink);
    else
        ComboBox_MenuType->setCurrentIndex(MainMenuWithLink);
}

// exec() is modal; a cancel leaves both the swatch and the remembered colour unchanged, and an
// accepted colour becomes the starting colour of the next dialog for every swatch.
void TForm_MultilayerSlipmMenu::chooseColor(ColorSwatch *swatch) {
    ColorDialog1->setCurrentColor(m_lastChosenColor);
    if (ColorDialog1->exec() != QDialog::Accepted)
        return;
    m_lastChosenColor = ColorDialog1->selectedColor();
    swatch->setColor(m_lastChosenColor);
}

// Each of the seven swatch handlers passes its own swatch to chooseColor; connectHandlers ties
// each one to its swatch's mousePressed signal.
void TForm_MultilayerSlipmMenu::Shape_MenuBkColorMouseDown() {
    chooseColor(Shape_MenuBkColor);
}

void TForm_MultilayerSlipmMenu::Shape_MenuFontColorMouseDown() {
    chooseColor(Shape_MenuFontColor);
}

void TForm_MultilayerSlipmMenu::Shape_MenuOverBkColorMouseDown() {
    chooseColor(Shape_MenuOverBkColor);
}

void TForm_MultilayerSlipmMenu::Shape_MenuOverBorderColorMouseDown() {
    chooseColor(Shape_MenuOverBorderColor);
}

void TForm_MultilayerSlipmMenu::Shape_MenuBarBkColorMouseDown() {
    chooseColor(Shape_MenuBarBkColor);
}

void TForm_MultilayerSlipmMenu::Shape_MenuBarBorderColorMouseDown() {
    chooseColor(Shape_MenuBarBorderColor);
}

void TForm_MultilayerSlipmMenu::Shape_MenuBarFontColorMouseDown() {
    chooseColor(Shape_MenuBarFontColor);
}

} // namespace menuform
