/*
 * Runs the personal effects box: a list of the store's entries beside an editor for one of them.
 * m_entries and m_codeFolder are references into m_store, so after each Save, Remove, Move, Import
 * or Reload the form re-syncs through fillList and showEntry. showEntry records the shown caption,
 * code and images, and isEdited compares the editor with that record to decide when to ask, save
 * or keep a draft. ShowIn reads the catalogue and then restores any draft; CloseIn keeps the edit
 * as a draft first. m_filling stops selection signals raised by fillList from reaching
 * ListBox_EfxClick.
 */
#include "TForm_PersonalAdd.h"

#include "PersonalArchive.h"
#include "PersonalDraft.h"

#include "platform/AppMessageBox.h"
#include "platform/FileDialog.h"
#include "platform/FileLocations.h"
#include "platform/FileNames.h"
#include "platform/Gb2312.h"
#include "platform/TextFile.h"
#include "pluginform/PluginText.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace personaladd {

namespace {

using pluginform::txt;

QString BoxCaption() {
    return txt("个人特效箱");
}

// The preview page the main program rewrites in the images folder is no
// effect's image.
bool IsPreviewPage(const QString &name) {
    // Case-insensitive, so EXAMPLE.HTM is left out as well.
    return name.compare(txt("example.htm"), Qt::CaseInsensitive) == 0;
}

// A name the catalogue can hold as one of an entry's image fields.
bool StorableImageName(const QString &name) {
    // The name goes through the same refusal check that entries get, as their only image; an empty
    // refusal means the catalogue accepts it.
    return platform::IsPlainFileName(name) &&
           PersonalEntry::Refusal(txt("x"), {name}, QString()).isEmpty();
}

} // namespace

// m_entries and m_codeFolder are bound to m_store, which is declared before them, so it exists
// when they are initialised. updateButtons needs the buttons that buildLayout creates.
TForm_PersonalAdd::TForm_PersonalAdd(const QString &programFolder, QWidget *parent)
    : EmbeddedForm(txt("Form_PersonalAdd"), parent), m_programFolder(programFolder),
      m_store(programFolder) {
    buildLayout();
    connectHandlers();
    updateButtons();
}

QToolButton *TForm_PersonalAdd::addSpeedButton(const char *name, const char *text) {
    QToolButton *button = newSpeedButton(this, name, text);
    button->setMinimumHeight(22);
    return button;
}

void TForm_PersonalAdd::buildLayout() {
    auto *labelList = new QLabel(txt("我的特效："), this);
    labelList->setObjectName(txt("Label_List"));
    ListBox_Efx = new QListWidget(this);
    ListBox_Efx->setObjectName(txt("ListBox_Efx"));
    ListBox_Efx->setSelectionMode(QAbstractItemView::SingleSelection);
    SpeedButton_MoveUp = addSpeedButton("SpeedButton_MoveUp", "上移");
    SpeedButton_MoveDown = addSpeedButton("SpeedButton_MoveDown", "下移");
    SpeedButton_ExportEfx = addSpeedButton("SpeedButton_ExportEfx", "导出…");
    SpeedButton_ExportEfx->setToolTip(txt("把个人特效连同代码和图片导出为一个 ZIP 文件"));
    SpeedButton_ImportEfx = addSpeedButton("SpeedButton_ImportEfx", "导入…");
    SpeedButton_ImportEfx->setToolTip(txt("把导出的个人特效加入这里的特效"));

    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(labelList);
    left->addWidget(ListBox_Efx, 1);
    auto *moves = new QHBoxLayout;
    moves->addWidget(SpeedButton_MoveUp);
    moves->addWidget(SpeedButton_MoveDown);
    moves->addStretch(1);
    left->addLayout(moves);
    // The collection's own commands get a row of their own, so the list
    // stays narrow and the code and its file path keep the room.
    auto *transfer = new QHBoxLayout;
    transfer->addWidget(SpeedButton_ImportEfx);
    transfer->addWidget(SpeedButton_ExportEfx);
    transfer->addStretch(1);
    left->addLayout(transfer);

    auto *labelCaption = new QLabel(txt("名称："), this);
    labelCaption->setObjectName(txt("Label_Caption"));
    Edit_Caption = new QLineEdit(this);
    Edit_Caption->setObjectName(txt("Edit_Caption"));

    auto *labelCode = new QLabel(txt("代码："), this);
    labelCode->setObjectName(txt("Label_Code"));
    SpeedButton_Import = addSpeedButton("SpeedButton_Import", "从文件导入...");
    Memo_Code = new QPlainTextEdit(this);
    Memo_Code->setObjectName(txt("Memo_Code"));
    Memo_Code->setLineWrapMode(QPlainTextEdit::NoWrap);
    Label_File = new QLabel(this);
    Label_File->setObjectName(txt("Label_File"));
    Label_File->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label_File->setMinimumWidth(1);
    // The label takes the width the layout gives it; a long path is shortened
    // to it rather than widening the form.
    Label_File->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Its resizes reach eventFilter, which shortens the path again to the new width.
    Label_File->installEventFilter(this);

    auto *labelImages = new QLabel(txt("所需图片（images 文件夹）："), this);
    labelImages->setObjectName(txt("Label_Images"));
    ListBox_Images = new QListWidget(this);
    ListBox_Images->setObjectName(txt("ListBox_Images"));
    ListBox_Images->setSelectionMode(QAbstractItemView::NoSelection);

    SpeedButton_NewEfx = addSpeedButton("SpeedButton_NewEfx", "新建");
    SpeedButton_SaveEfx = addSpeedButton("SpeedButton_SaveEfx", "保存");
    SpeedButton_DelEfx = addSpeedButton("SpeedButton_DelEfx", "删除");
    Label_Draft = new QLabel(this);
    Label_Draft->setObjectName(txt("Label_Draft"));
    Label_Draft->setWordWrap(true);
    Label_Draft->setStyleSheet(txt("color: #A00000;"));
    Label_Draft->hide();

    auto *right = new QGridLayout;
    right->setSpacing(4);
    right->addWidget(labelCaption, 0, 0);
    right->addWidget(Edit_Caption, 0, 1, 1, 2);
    right->addWidget(labelCode, 1, 0);
    right->addWidget(SpeedButton_Import, 1, 2, Qt::AlignRight);
    right->addWidget(Memo_Code, 2, 0, 1, 3);
    right->addWidget(Label_File, 3, 0, 1, 3);
    right->addWidget(labelImages, 4, 0, 1, 3);
    right->addWidget(ListBox_Images, 5, 0, 1, 3);
    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(SpeedButton_NewEfx);
    commands->addWidget(SpeedButton_SaveEfx);
    commands->addWidget(SpeedButton_DelEfx);
    right->addLayout(commands, 6, 0, 1, 3);
    right->addWidget(Label_Draft, 7, 0, 1, 3);
    // The code editor takes three shares of the spare height and the image list one.
    right->setRowStretch(2, 3);
    right->setRowStretch(5, 1);
    right->setColumnStretch(1, 1);

    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(8);
    // The left column gets two parts of the width and the editor column five.
    main->addLayout(left, 2);
    main->addLayout(right, 5);
}

void TForm_PersonalAdd::connectHandlers() {
    using F = TForm_PersonalAdd;
    // itemSelectionChanged also fires when fillList changes the selection itself; ListBox_EfxClick
    // ignores those through m_filling.
    connect(ListBox_Efx, &QListWidget::itemSelectionChanged, this, &F::ListBox_EfxClick);
    connect(SpeedButton_NewEfx, &QToolButton::clicked, this, &F::SpeedButton_NewEfxClick);
    connect(SpeedButton_SaveEfx, &QToolButton::clicked, this, &F::SpeedButton_SaveEfxClick);
    connect(SpeedButton_DelEfx, &QToolButton::clicked, this, &F::SpeedButton_DelEfxClick);
    connect(SpeedButton_MoveUp, &QToolButton::clicked, this, &F::SpeedButton_MoveUpClick);
    connect(SpeedButton_MoveDown, &QToolButton::clicked, this, &F::SpeedButton_MoveDownClick);
    connect(SpeedButton_Import, &QToolButton::clicked, this, &F::SpeedButton_ImportClick);
    connect(SpeedButton_ExportEfx, &QToolButton::clicked, this, &F::SpeedButton_ExportEfxClick);
    connect(SpeedButton_ImportEfx, &QToolButton::clicked, this, &F::SpeedButton_ImportEfxClick);
}

void TForm_PersonalAdd::ShowIn(QWidget *parent) {
    EmbeddedForm::ShowIn(parent);
    if (parent) {
        // Closing the main window can still be called off, so it asks.
        m_window = parent->window();
        // When the form's parent is itself the top window, no filter is installed, and closing it
        // asks nothing.
        if (m_window != parent)
            m_window->installEventFilter(this);
    }
    // The catalogue is read before the draft is restored, because restoreDraft checks the draft
    // against the freshly read entries.
    reload();
    restoreDraft();
}

void TForm_PersonalAdd::CloseIn() {
    // The draft is taken from the editor before the base class closes the form.
    keepDraft();
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    EmbeddedForm::CloseIn();
}

bool TForm_PersonalAdd::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize && watched == Label_File)
        elideFileLabel();
    // Closing the main window while the box shows an edit asks first. On Cancel, or when the save
    // fails, the event is ignored and swallowed, so the window stays open.
    if (event->type() == QEvent::Close && watched == m_window && isVisible() && !mayLeaveEdit()) {
        event->ignore();
        return true;
    }
    return EmbeddedForm::eventFilter(watched, event);
}

void TForm_PersonalAdd::reload() {
    m_store.Reload();
    // Nothing is selected and the editor is emptied for a new entry.
    fillList(-1);
    showEntry(-1);
}

void TForm_PersonalAdd::restoreDraft() {
    const std::optional<PersonalDraft> draft = PersonalDraft::Load();
    if (!draft)
        return;
    // The entry the draft was made on, if it is still as it was; otherwise
    // the draft comes back as a new entry, so that it changes nothing it
    // was not made on.
    const bool same = draft->row >= 0 && draft->row < m_entries.size() &&
                      m_entries.at(draft->row).value() == draft->entryValue;
    // Example: a draft for row 2 whose entry has since been edited or removed fails the check and
    // comes back as row -1.
    const int row = same ? draft->row : -1;
    fillList(row);
    showEntry(row);
    // showEntry has recorded the entry's own fields. Once the draft's fields replace them, the
    // editor counts as edited and leaving it asks again.
    Edit_Caption->setText(draft->caption);
    Memo_Code->setPlainText(draft->code);
    fillImages(draft->images);
    Label_Draft->setText(same || draft->row < 0
                             ? txt("这是上次特效箱关闭时没有保存的修改，已替你留着。"
                                   "请保存，或换一条特效时选择不保存。")
                             : txt("这是上次特效箱关闭时没有保存的修改。原来那条特效已经变了，"
                                   "所以它作为一条新特效显示在这里。"));
    // Shown only now, because showEntry hides the note.
    Label_Draft->show();
}

void TForm_PersonalAdd::keepDraft() {
    if (!isEdited()) {
        PersonalDraft::Discard();
        return;
    }
    PersonalDraft draft;
    draft.row = m_shownRow;
    // The entry's full value is kept so that restoreDraft can tell whether the entry changed while
    // the box was closed.
    draft.entryValue = m_shownRow >= 0 ? m_entries.at(m_shownRow).value() : QString();
    draft.caption = Edit_Caption->text();
    draft.images = checkedImages();
    draft.code = Memo_Code->toPlainText();
    QString error;
    // A failure is only reported; the close goes on.
    if (!draft.Keep(&error))
        report(txt("没有保存的修改无法留存：\n%1").arg(error));
}

bool TForm_PersonalAdd::isEdited() const {
    // checkedImages puts the entry's images first, in their own order, so unchanged ticks compare
    // equal to m_shownImages.
    return Edit_Caption->text() != m_shownCaption || Memo_Code->toPlainText() != m_shownCode ||
           checkedImages() != m_shownImages;
}

bool TForm_PersonalAdd::mayLeaveEdit() {
    if (!isEdited())
        return true;
    const int answer = platform::AppMessageBox(txt("保存修改吗？"), BoxCaption(),
                                               platform::MB_QUESTION_YESNOCANCEL);
    // Yes leaves the edit only when the save succeeds; Cancel, or any other answer, stays on it.
    if (answer == platform::ID_YES)
        return saveShown();
    if (answer != platform::ID_NO)
        return false;
    // Dropped on purpose: the editor goes back to the entry as it is.
    PersonalDraft::Discard();
    // Reloading the entry resets the recorded fields, so isEdited is false afterwards.
    showEntry(m_shownRow);
    return true;
}

void TForm_PersonalAdd::fillList(int row) {
    m_filling = true;
    // The items are updated in place: this may run while the list handles
    // a click on one of them.
    const QVector<PersonalEntry> &list = m_entries;
    // Surplus items are deleted from the end, the rest renamed and missing ones appended. Example:
    // 5 items and 3 entries delete 2 and rename 3.
    while (ListBox_Efx->count() > list.size())
        delete ListBox_Efx->takeItem(ListBox_Efx->count() - 1);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i < ListBox_Efx->count())
            ListBox_Efx->item(int(i))->setText(list.at(i).caption());
        else
            ListBox_Efx->addItem(list.at(i).caption());
    }
    // A row out of range clears the selection instead.
    if (row >= 0 && row < ListBox_Efx->count())
        ListBox_Efx->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    else
        ListBox_Efx->setCurrentRow(-1, QItemSelectionModel::Clear);
    m_filling = false;
    // updateButtons reads the selection, so it runs once the list is final.
    updateButtons();
}

void TForm_PersonalAdd::fillImages(const QStringList &checked) {
    ListBox_Images->clear();
    QStringList names;
    // The program's images, and those brought in with imported effects.
    QStringList files = QDir(m_programFolder + txt("images"))
                            .entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    files += QDir(platform::UserImagesFolder())
                 .entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    // Each folder's names come sorted on their own, program folder first. A name found in both is
    // listed once, and the preview page and names the catalogue cannot store are skipped.
    for (const QString &name : std::as_const(files)) {
        if (!IsPreviewPage(name) && StorableImageName(name) && !names.contains(name))
            names.append(name);
    }
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, ListBox_Images);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(checked.contains(name) ? Qt::Checked : Qt::Unchecked);
    }
    // Names the entry lists that the folder lacks stay ticked, so saving
    // does not drop them; Save simply skips an image it cannot find.
    for (const QString &name : checked) {
        if (name.isEmpty() || names.contains(name))
            continue;
        auto *item = new QListWidgetItem(name, ListBox_Images);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        item->setForeground(Qt::gray);
        item->setToolTip(txt("images 文件夹里没有这个文件"));
        // Recording the name keeps a duplicate in `checked` from adding a second grey item.
        names.append(name);
    }
}

void TForm_PersonalAdd::showFile(const QString &caption, const QString &path) {
    m_fileCaption = caption;
    m_filePath = path;
    Label_File->setToolTip(path);
    elideFileLabel();
}

void TForm_PersonalAdd::elideFileLabel() {
    // The caption and the file's own name matter most: the folders in the
    // middle of the path give way first. The tool tip has it whole.
    const QFontMetrics metrics(Label_File->font());
    // room is what the label leaves for the path after the caption; it is negative when the
    // caption alone overflows.
    const int room = Label_File->contentsRect().width() - metrics.horizontalAdvance(m_fileCaption);
    QString shown = m_filePath;
    if (metrics.horizontalAdvance(m_filePath) > room) {
        // cut is the index just past the last native separator, or 0 when there is none. With / as
        // separator, /a/b/c/x.htm gives 7, the name x.htm and the folders /a/b/c/.
        const int cut = int(m_filePath.lastIndexOf(QDir::separator())) + 1;
        const QString name = m_filePath.mid(cut);
        const int folderRoom = room - metrics.horizontalAdvance(name);
        const QString folders =
            metrics.elidedText(m_filePath.left(cut), Qt::ElideMiddle, folderRoom);
        // Only the folders are shortened, and only when there is a folder part and it keeps more
        // than the width of /…/. Otherwise the whole path is elided in the middle, with its width
        // clamped at zero.
        shown = cut > 0 && folderRoom > metrics.horizontalAdvance(QStringLiteral("/…/"))
                    ? folders + name
                    : metrics.elidedText(m_filePath, Qt::ElideMiddle, qMax(room, 0));
    }
    Label_File->setText(m_fileCaption + shown);
}

void TForm_PersonalAdd::showEntry(int row) {
    // Any row outside the entries becomes -1, the new-entry state.
    m_shownRow = row >= 0 && row < m_entries.size() ? row : -1;
    Label_Draft->hide();
    if (m_shownRow < 0) {
        Edit_Caption->clear();
        Memo_Code->clear();
        m_shownImages.clear();
        showFile(txt("代码文件：保存时在 personal 文件夹中新建"), QString());
    } else {
        const PersonalEntry &entry = m_entries.at(m_shownRow);
        Edit_Caption->setText(entry.caption());
        const QString target = entry.target();
        // An unreadable code file leaves the editor empty and says so in the label. The other two
        // captions tell a file inside the box's code folder from one elsewhere.
        const std::optional<QString> code = m_codeFolder.ReadCode(target);
        Memo_Code->setPlainText(code.value_or(QString()));
        m_shownImages = entry.resources();
        const QString where = QDir::toNativeSeparators(m_codeFolder.Resolve(target));
        if (!code)
            showFile(txt("代码文件（无法读取）："), where);
        else if (m_codeFolder.Owns(target))
            showFile(txt("代码文件："), where);
        else
            showFile(txt("代码文件（特效箱以外）："), where);
    }
    // Compared with what the editor gives back, not with the file: the
    // editor may normalise some characters.
    m_shownCode = Memo_Code->toPlainText();
    m_shownCaption = Edit_Caption->text();
    // m_shownImages is recorded first; checkedImages orders its result by it.
    fillImages(m_shownImages);
    updateButtons();
}

void TForm_PersonalAdd::updateButtons() {
    const int row = selectedRow();
    // The buttons follow the selected row, not the row in the editor. Up needs a row above, down
    // needs a row below, and export needs just any entry.
    SpeedButton_DelEfx->setEnabled(row >= 0);
    SpeedButton_MoveUp->setEnabled(row > 0);
    SpeedButton_MoveDown->setEnabled(row >= 0 && row + 1 < m_entries.size());
    SpeedButton_ExportEfx->setEnabled(!m_entries.isEmpty());
}

int TForm_PersonalAdd::selectedRow() const {
    const QList<QListWidgetItem *> selected = ListBox_Efx->selectedItems();
    // Anything but exactly one selected item counts as no row.
    if (selected.size() != 1)
        return -1;
    return ListBox_Efx->row(selected.first());
}

QStringList TForm_PersonalAdd::checkedImages() const {
    QStringList ticked;
    for (int i = 0; i < ListBox_Images->count(); ++i) {
        const QListWidgetItem *item = ListBox_Images->item(i);
        // Read as the int it is stored as: QListWidgetItem::checkState()
        // would register the library's own copy of the Qt::CheckState type
        // with Qt, which keeps it after the library is unloaded and reads it
        // again when the box is next opened.
        if (item->data(Qt::CheckStateRole).toInt() == Qt::Checked)
            ticked.append(item->text());
    }
    // The entry's own images keep their order; newly ticked ones follow in
    // the order of the list.
    QStringList result;
    // Example: entry images b, a and ticks a, b, c in list order give b, a, c.
    for (const QString &name : std::as_const(m_shownImages)) {
        if (ticked.contains(name) && !result.contains(name))
            result.append(name);
    }
    for (const QString &name : std::as_const(ticked)) {
        if (!result.contains(name))
            result.append(name);
    }
    return result;
}

void TForm_PersonalAdd::report(const QString &message) const {
    platform::AppMessageBox(message, BoxCaption(), platform::MB_ICONSTOP_OK);
}

void TForm_PersonalAdd::ListBox_EfxClick() {
    // Selection changes made by fillList are not user clicks.
    if (m_filling)
        return;
    const int row = selectedRow();
    // Clicking the entry already in the editor changes nothing.
    if (row == m_shownRow)
        return;
    if (!mayLeaveEdit()) {
        // Stays on the edit: the list shows it selected again.
        fillList(m_shownRow);
        return;
    }
    fillList(row);
    showEntry(row);
}

void TForm_PersonalAdd::SpeedButton_NewEfxClick() {
    if (!mayLeaveEdit())
        return;
    fillList(-1);
    showEntry(-1);
    Edit_Caption->setFocus();
}

void TForm_PersonalAdd::SpeedButton_SaveEfxClick() {
    saveShown();
}

bool TForm_PersonalAdd::saveShown() {
    const int row = m_shownRow;
    const QString code = Memo_Code->toPlainText();
    // New code means a new entry or a changed editor; unchanged code is passed to Save as nullopt
    // rather than as text.
    const bool newCode = row < 0 || code != m_shownCode;
    const QString oldTarget = row >= 0 ? m_entries.at(row).target() : QString();
    // The store's refusal is checked with the same inputs Save will get, before any question about
    // an outside file is asked.
    const QString refusal = m_store.Refusal(row, Edit_Caption->text(), checkedImages(), newCode);
    if (!refusal.isEmpty()) {
        report(refusal);
        return false;
    }
    // Only changed code of an existing entry whose file lies outside the box's code folder asks.
    // Any answer but Yes leaves the edit unsaved.
    if (row >= 0 && newCode && !oldTarget.isEmpty() && !m_codeFolder.Owns(oldTarget)) {
        // The user's own file elsewhere is never written.
        const QString question =
            txt("这条特效的代码在特效箱以外的文件中：\n%1\n特效箱不会改动这个文件。"
                "要把修改后的代码另存一份到特效箱中，让这条特效改用它吗？")
                .arg(QDir::toNativeSeparators(m_codeFolder.Resolve(oldTarget)));
        if (platform::AppMessageBox(question, BoxCaption(), platform::MB_QUESTION_YESNO) !=
            platform::ID_YES)
            return false;
    }
    QString error;
    const int savedRow =
        m_store.Save(row, Edit_Caption->text(), checkedImages(),
                     newCode ? std::optional<QString>(code) : std::nullopt, &error);
    if (savedRow < 0) {
        report(error);
        return false;
    }
    // The kept draft no longer applies. The saved row from the store is selected and reloaded,
    // which resets the recorded fields.
    PersonalDraft::Discard();
    fillList(savedRow);
    showEntry(savedRow);
    return true;
}

void TForm_PersonalAdd::SpeedButton_DelEfxClick() {
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString question = txt("确定要删除个人特效“%1”吗？").arg(m_entries.at(row).caption());
    if (platform::AppMessageBox(question, BoxCaption(), platform::MB_QUESTION_YESNO) !=
        platform::ID_YES)
        return;
    QString error;
    if (!m_store.Remove(row, &error)) {
        report(error);
        return;
    }
    // Row numbers shift after a removal, so any kept draft is dropped and the editor starts empty.
    PersonalDraft::Discard();
    fillList(-1);
    showEntry(-1);
}

void TForm_PersonalAdd::SpeedButton_MoveUpClick() {
    moveSelected(-1);
}

void TForm_PersonalAdd::SpeedButton_MoveDownClick() {
    moveSelected(1);
}

void TForm_PersonalAdd::moveSelected(int step) {
    const int row = selectedRow();
    const int other = row + step;
    // Nothing happens without a selection or when the move would pass either end.
    if (row < 0 || other < 0 || other >= m_entries.size())
        return;
    QString error;
    if (!m_store.Move(row, step, &error)) {
        report(error);
        return;
    }
    // The editor keeps what it shows, unsaved changes included; only its
    // place in the list moves.
    if (m_shownRow == row)
        m_shownRow = other;
    else if (m_shownRow == other)
        m_shownRow = row;
    // Example: moving row 2 up gives other 1, so an editor on row 2 now points at 1 and one on row
    // 1 points at 2. fillList selects the moved entry without reloading the editor.
    fillList(other);
}

void TForm_PersonalAdd::SpeedButton_ImportClick() {
    // The user's own files are in the home folder; the program folder holds
    // only the shipped effects.
    const QString path = platform::FileDialog::GetOpenFileName(
        this, txt("OpenDialog_Code"), txt("选择特效代码文件"), QDir::homePath(),
        {txt("网页文件 (*.htm *.html)"), txt("所有文件 (*)")});
    if (path.isEmpty())
        return;
    const std::optional<QByteArray> bytes =
        platform::ReadRegularFile(path, platform::MaxCodeFileBytes);
    // A file that cannot be read within MaxCodeFileBytes is reported and nothing changes.
    if (!bytes) {
        report(txt("无法读取文件 %1。").arg(QDir::toNativeSeparators(path)));
        return;
    }
    QString code = platform::fromGb(*bytes);
    // CR LF is turned into LF before lone CRs are; the other order would make each CR LF two line
    // breaks.
    code.replace(txt("\r\n"), txt("\n"));
    code.replace(u'\r', u'\n');
    Memo_Code->setPlainText(code);
    // The caption is filled only when it is blank: a.b.htm gives a.b. The recorded fields stay as
    // they were, so the imported code counts as an edit until it is saved.
    if (Edit_Caption->text().trimmed().isEmpty())
        Edit_Caption->setText(QFileInfo(path).completeBaseName());
}

void TForm_PersonalAdd::SpeedButton_ExportEfxClick() {
    QVector<PersonalEntry> chosen = m_entries;
    if (chosen.isEmpty())
        return;
    const int row = selectedRow();
    // The question is asked only with a selected row and more than one entry. Yes exports that
    // one, No exports all, Cancel exports nothing.
    if (row >= 0 && chosen.size() > 1) {
        const QString question = txt("只导出选中的特效“%1”吗？\n"
                                     "选“是”只导出这一条，选“否”导出全部 %2 条特效。")
                                     .arg(chosen.at(row).caption())
                                     .arg(chosen.size());
        const int answer =
            platform::AppMessageBox(question, BoxCaption(), platform::MB_QUESTION_YESNOCANCEL);
        if (answer == platform::ID_CANCEL)
            return;
        if (answer == platform::ID_YES)
            chosen = {chosen.at(row)};
    }
    const QString path = platform::FileDialog::GetSaveFileName(
        this, txt("SaveDialog_Export"), txt("导出个人特效"), QDir::homePath(),
        {txt("个人特效集合 (*.zip)")}, txt("我的特效.zip"), txt("zip"));
    if (path.isEmpty())
        return;
    QString error;
    if (!PersonalArchive::Export(path, chosen, m_store, &error)) {
        report(error);
        return;
    }
    platform::AppMessageBox(
        txt("已把 %1 条特效导出到 %2。").arg(chosen.size()).arg(QDir::toNativeSeparators(path)),
        BoxCaption(), platform::MB_ICONINFORMATION_OK);
}

void TForm_PersonalAdd::SpeedButton_ImportEfxClick() {
    // A folder laid out as an archive is chosen by its catalogue.
    QString path = platform::FileDialog::GetOpenFileName(
        this, txt("OpenDialog_Import"), txt("导入个人特效"), QDir::homePath(),
        {txt("个人特效集合 (*.zip %1)").arg(PersonalArchive::CatalogueName()),
         txt("所有文件 (*)")});
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    // Choosing the catalogue file inside a folder imports that folder.
    if (chosen.fileName() == PersonalArchive::CatalogueName())
        path = chosen.absolutePath();
    PersonalArchive::ImportResult result;
    QString error;
    const bool imported = PersonalArchive::Import(path, m_store, &result, &error);
    // The editor keeps what it shows: entries are only added at the end.
    fillList(m_shownRow);
    if (!imported) {
        report(error);
        return;
    }
    QString message = txt("已导入 %1 条特效。").arg(result.added);
    // Each renamed import is listed on its own line.
    if (!result.renamed.isEmpty())
        message += txt("\n以下名称已经存在，导入的特效改了名：\n") + result.renamed.join(u'\n');
    platform::AppMessageBox(message, BoxCaption(), platform::MB_ICONINFORMATION_OK);
}

} // namespace personaladd
