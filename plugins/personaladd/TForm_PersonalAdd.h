#pragma once

#include "PersonalStore.h"

#include "pluginform/EmbeddedForm.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace personaladd {

// The personal effects box: the list of the user's own effects and an editor
// for one of them (caption, code, the image files it needs). Every change is
// written to the personal catalogue at once, so the Personal category lists
// exactly what the box shows once it is closed. The file work is the
// store's (PersonalStore, PersonalArchive); the form asks and shows.
//
// An edit is never dropped unasked. Leaving it inside the box (another
// entry, 新建) or closing the main window asks "保存修改吗？" with Yes, No and
// Cancel. When the main program closes the box (a selection in its effect
// list, 个人特效箱 again, its close button, the program ending) nothing can be
// called off and the box cannot tell why it is closed, so it asks nothing:
// the edit is kept as a draft and shown again, with a note, when the box
// opens next.
class TForm_PersonalAdd : public pluginform::EmbeddedForm {
    Q_OBJECT

public:
    // `programFolder` ends with "/": the images are offered from it, and the
    // shipped personal catalogue is read from it until the user has one of
    // their own. The user's catalogue and code files are in the user's data
    // folder (platform/FileLocations.h).
    explicit TForm_PersonalAdd(const QString &programFolder, QWidget *parent = nullptr);

    // Makes `parent` the form's parent, keeps the form filling it, shows the
    // form and reads the catalogue afresh.
    void ShowIn(QWidget *parent) override;
    // Keeps an unsaved edit as a draft, hides the form and stops following
    // the parent's size.
    void CloseIn() override;

    // Event handlers of the form's controls.
    void ListBox_EfxClick();
    void SpeedButton_NewEfxClick();
    void SpeedButton_SaveEfxClick();
    void SpeedButton_DelEfxClick();
    void SpeedButton_MoveUpClick();
    void SpeedButton_MoveDownClick();
    void SpeedButton_ImportClick();
    void SpeedButton_ExportEfxClick();
    void SpeedButton_ImportEfxClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void connectHandlers();
    QToolButton *addSpeedButton(const char *name, const char *text);

    void reload();
    // Shows the draft kept when the box was last closed, if any.
    void restoreDraft();
    // Keeps the edit as a draft when there is one, drops any old draft
    // otherwise.
    void keepDraft();
    // True when the editor differs from the entry it shows.
    bool isEdited() const;
    // Before the edit is left: asks whether to save it. True when it may be
    // left (saved, or the user said No); false to stay.
    bool mayLeaveEdit();
    // Saves what the editor shows; false, after saying why, when it could
    // not be saved.
    bool saveShown();
    // Refills the entry list, selecting `row` (-1 for none) without loading
    // it into the editor.
    void fillList(int row);
    // Lists the files of the images folder, and any of `checked` missing
    // there, with the names of `checked` ticked.
    void fillImages(const QStringList &checked);
    // Loads the entry at `row` into the editor; -1 empties it for a new one.
    void showEntry(int row);
    void showFile(const QString &caption, const QString &path);
    void elideFileLabel();
    void updateButtons();
    int selectedRow() const;
    QStringList checkedImages() const;
    void moveSelected(int step);
    void report(const QString &message) const;

    QString m_programFolder;
    PersonalStore m_store;
    // The store's entries and code folder, as the form reads them.
    const QVector<PersonalEntry> &m_entries = m_store.entries();
    const PersonalCodeFolder &m_codeFolder = m_store.codeFolder();
    // The entry shown in the editor (-1: a new one) and its fields as the
    // editor showed them, to tell whether the user changed them.
    int m_shownRow = -1;
    QString m_shownCaption;
    QString m_shownCode;
    QStringList m_shownImages;
    bool m_filling = false;
    // What Label_File says: a caption and the code file's path, which is
    // shortened in the middle to the label's width.
    QString m_fileCaption;
    QString m_filePath;

    QListWidget *ListBox_Efx = nullptr;
    QToolButton *SpeedButton_MoveUp = nullptr;
    QToolButton *SpeedButton_MoveDown = nullptr;
    QLineEdit *Edit_Caption = nullptr;
    QPlainTextEdit *Memo_Code = nullptr;
    QToolButton *SpeedButton_Import = nullptr;
    QLabel *Label_File = nullptr;
    QListWidget *ListBox_Images = nullptr;
    QToolButton *SpeedButton_NewEfx = nullptr;
    QToolButton *SpeedButton_SaveEfx = nullptr;
    QToolButton *SpeedButton_DelEfx = nullptr;
    QToolButton *SpeedButton_ExportEfx = nullptr;
    QToolButton *SpeedButton_ImportEfx = nullptr;
    QLabel *Label_Draft = nullptr;
    // The main window whose closing asks about an unsaved edit.
    QWidget *m_window = nullptr;
};

} // namespace personaladd
