#pragma once

#include "find/EffectIndex.h"

#include <QWidget>

class FindResultDelegate;
class FindResultModel;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class TForm_Main;

// The find window: finds effects of every category by caption and code as
// the user types, and opens the one picked in the main window the way the
// category button and the effect list would. With nothing typed it shows the
// main window's current category as a gallery of thumbnails. Not modal: it
// may stay open beside the main window.
//
// Made when first asked for; the index reads the catalogue and code files
// only then, and from then on only those that changed.
class TForm_Find : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Find(TForm_Main *main);
    ~TForm_Find() override;

    void Edit_FindTextChange();
    void ListView_FindResultDblClick(const QModelIndex &index);
    // Opens the result at `row` in the main window.
    void OpenResult(int row);

    find::EffectIndex &index() { return m_index; }
    FindResultModel *model() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateResults();
    void MoveSelection(int step);

    TForm_Main *m_main;
    find::EffectIndex m_index;
    QLineEdit *m_edit = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_count = nullptr;
    FindResultModel *m_model = nullptr;
    FindResultDelegate *m_delegate = nullptr;
    bool m_galleryShown = false;
    EffectCategory m_galleryCategory = EffectCategory::Good;
};
