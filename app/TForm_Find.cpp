/*
 * Runs the find window, a separate top-level window owned by the main window. Each change of the
 * query text, and each showing, calls UpdateResults, which refreshes the index and fills the
 * FindResultModel. When the query has no words the model gets the current category's effects,
 * shown as an icon-mode gallery; otherwise it gets the query's matches as a list, with the
 * delegate's mode and the count label switched to match. A double click or Return clicks the
 * result's category button on the main window, then selects the entry through its CategoryBrowser.
 * Keys reaching the edit or the list are filtered: arrows move the selection, Return opens and
 * Escape closes.
 */
#include "app/TForm_Find.h"

#include "app/FindResultDelegate.h"
#include "app/FindResultModel.h"
#include "app/Pictures.h"
#include "app/QuillaryApplication.h"
#include "app/TForm_Main.h"
#include "catalogue/CategoryBrowser.h"
#include "find/FindText.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

// Qt::Window with the main form as parent makes a separate window that the main form owns and
// deletes.
TForm_Find::TForm_Find(TForm_Main *main) : QWidget(main, Qt::Window), m_main(main) {
    setObjectName(QStringLiteral("Form_Find"));
    setWindowTitle(QStringLiteral("查找特效"));
    setWindowIcon(PictureIcon(QStringLiteral("menu-find")));
    setFont(QuillaryApplication::SongFont(12));
    resize(480, 560);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit_FindText"));
    m_edit->setPlaceholderText(QStringLiteral("输入特效名称或代码中的文字，空格隔开多个词"));
    m_edit->setClearButtonEnabled(true);
    m_edit->installEventFilter(this);
    layout->addWidget(m_edit);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("Label_FindCount"));
    QPalette countPalette = m_count->palette();
    countPalette.setColor(QPalette::WindowText, QColor(0x80, 0x40, 0x40));
    m_count->setPalette(countPalette);
    layout->addWidget(m_count);

    m_model = new FindResultModel(&m_index, this);
    m_model->setIcons(PictureIcon(QStringLiteral("list-plain")),
                      PictureIcon(QStringLiteral("list-plugin")));
    m_delegate = new FindResultDelegate(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("ListView_FindResult"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Allowed because the delegate's sizeHint ignores the index.
    m_list->setUniformItemSizes(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);

    connect(m_edit, &QLineEdit::textChanged, this, &TForm_Find::Edit_FindTextChange);
    // The gallery follows the main window's category.
    for (int c = 0; c < EffectCategoryCount; ++c) {
        const auto category = static_cast<EffectCategory>(c);
        // Buttons are found by object name; a category with no such button is skipped.
        auto *button = m_main->findChild<QAbstractButton *>(
            QString::fromLatin1(CategoryInfoOf(category).buttonName));
        if (!button)
            continue;
        connect(button, &QAbstractButton::clicked, this, [this, category] {
            // Only a shown gallery for another category is rebuilt; a list of a query's matches
            // does not depend on the category.
            if (isVisible() && m_galleryShown && m_galleryCategory != category)
                UpdateResults();
        });
    }
    connect(m_list, &QListView::doubleClicked, this, &TForm_Find::ListView_FindResultDblClick);
}

TForm_Find::~TForm_Find() = default;

void TForm_Find::showEvent(QShowEvent *event) {
    // Reopened: files may have changed while the window was closed.
    UpdateResults();
    QWidget::showEvent(event);
}

void TForm_Find::Edit_FindTextChange() {
    UpdateResults();
}

void TForm_Find::UpdateResults() {
    m_index.Refresh();
    const QString query = m_edit->text();
    // The gallery is shown when QueryWords finds no words in the text.
    const bool gallery = find::QueryWords(query).isEmpty();
    QVector<find::EffectIndex::Match> matches =
        gallery ? m_index.Category(m_main->browser()->CurrentCategory()) : m_index.Find(query);
    const int count = int(matches.size());

    m_galleryShown = gallery;
    // Kept for the category buttons' check, so a click on the category already shown does no work.
    m_galleryCategory = m_main->browser()->CurrentCategory();
    m_delegate->setGallery(gallery);
    m_list->setViewMode(gallery ? QListView::IconMode : QListView::ListMode);
    m_list->setWrapping(gallery);
    m_list->setSpacing(gallery ? 4 : 0);
    // Set again because switching to IconMode also sets the movement to Free, which would let
    // items be dragged about.
    m_list->setMovement(QListView::Static);
    // The delegate is switched before the reset, so the relayout the reset brings asks for sizes
    // in the new mode.
    m_model->setMatches(std::move(matches), query);

    if (gallery)
        m_count->setText(CategoryCaption(m_main->browser()->CurrentCategory()) +
                         QStringLiteral("：%1个").arg(count));
    else if (count == 0)
        m_count->setText(QStringLiteral("没有找到特效"));
    else
        m_count->setText(QStringLiteral("找到%1个特效").arg(count));

    // The first row is made current so Return opens the top result without first moving to it.
    if (count > 0)
        m_list->setCurrentIndex(m_model->index(0, 0));
}

void TForm_Find::MoveSelection(int step) {
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    const int current = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
    // With no current row any step gives row 0; otherwise the row is clamped, so Up on row 0 stays
    // at 0 and Down on the last row stays there.
    const int row = current < 0 ? 0 : std::clamp(current + step, 0, count - 1);
    m_list->setCurrentIndex(m_model->index(row, 0));
}

void TForm_Find::ListView_FindResultDblClick(const QModelIndex &index) {
    if (index.isValid())
        OpenResult(index.row());
}

void TForm_Find::OpenResult(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    const find::EffectIndex::Effect &effect = m_model->effect(row);
    // Category and entry are copied out before the click: click() emits clicked, which can run the
    // lambda above and UpdateResults in gallery mode, refreshing the index and resetting the model
    // under the reference.
    const EffectCategory category = effect.category;
    const int entry = effect.index;
    // The category's own button, clicked: the list is refilled exactly as
    // the user's click refills it.
    auto *button = m_main->findChild<QAbstractButton *>(
        QString::fromLatin1(CategoryInfoOf(category).buttonName));
    if (!button)
        return;
    button->click();
    // Then the entry selected as a click in the list selects it; the effect
    // host acts on the new selection.
    CategoryBrowser *browser = m_main->browser();
    browser->SelectItem(entry - 1);
    browser->ListView_EfxNameClick();
    m_main->raise();
    m_main->activateWindow();
}

bool TForm_Find::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == m_edit || watched == m_list) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            // In the gallery the list keeps Up and Down for moving across its grid; from the edit
            // they always move the selection.
            if (watched == m_edit || m_list->viewMode() == QListView::ListMode) {
                MoveSelection(key->key() == Qt::Key_Up ? -1 : 1);
                return true;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_list->currentIndex().isValid())
                OpenResult(m_list->currentIndex().row());
            // Return is consumed even with no current row, so neither the edit nor the list acts
            // on it.
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_Find::keyPressEvent(QKeyEvent *event) {
    // Escape also closes when focus is on a widget the filter above does not watch.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
