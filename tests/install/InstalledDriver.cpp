// Loaded into the installed program with LD_PRELOAD by installed_program.sh.
// Once the program's main window is up, it works the window as a user would,
// checks what the user gets, writes the outcome to $QUILLARY_DRIVER_REPORT
// ("ok", or one failed check a line) and closes the window. The program
// runs as an ordinary user on a read-only installed tree; the user's folders
// are those of $HOME, or of $XDG_DATA_HOME and $XDG_CACHE_HOME when set.
// $QUILLARY_DRIVER_STEP names the run:
//   first   browse, preview, save into a writable, a read-only and a missing
//           folder, and add a personal effect with the box;
//   second  after a restart, with the program and the data folder moved: the
//           personal effect is listed, loads and previews with its image.
#include "catalogue/CatalogueEntry.h"
#include "platform/Gb2312.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "support/ModalAnswerer.h"
#include "support/UrlRecorder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

QString u8(const char *s) {
    return QString::fromUtf8(s);
}

QString Env(const char *name, const QString &fallback = QString()) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QByteArray ReadAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The caption and code the first run adds with the box; the second looks
// for them.
const char *kCaption = "我的特效";
const char *kCode = "<p>我自己的特效</p>\n<img src=\"picture-sea.svg\">";
const char *kImage = "picture-sea.svg";

class Driver : public QObject {
public:
    Driver() {
        m_home = QDir::homePath();
        m_data = Env("XDG_DATA_HOME", m_home + u8("/.local/share")) + u8("/quillary/");
        m_preview = Env("XDG_CACHE_HOME", m_home + u8("/.cache")) + u8("/quillary/preview/");
        m_images = platform::ProgramFolder() + u8("images/");
    }

    void run() {
        m_form = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u8("Form_Main") && w->isVisible())
                m_form = w;
        if (!m_form) {
            fail(u8("the main window is not shown"));
        } else if (qEnvironmentVariable("QUILLARY_DRIVER_STEP") == u8("second")) {
            second();
        } else {
            first();
        }
        report();
        if (m_form)
            action("menu_Exit")->trigger();
        else
            QCoreApplication::quit();
    }

private:
    void check(bool ok, const QString &what) {
        if (!ok)
            fail(what);
    }
    void fail(const QString &what) { m_failures.append(what); }

    template <typename T> T *find(QWidget *parent, const char *name) {
        T *w = parent ? parent->findChild<T *>(u8(name)) : nullptr;
        if (!w)
            fail(u8("no control ") + u8(name));
        return w;
    }
    QAction *action(const char *name) { return m_form->findChild<QAction *>(u8(name)); }
    QAbstractButton *button(const char *name) { return find<QAbstractButton>(m_form, name); }
    void click(QAbstractButton *b) {
        if (b)
            QTest::mouseClick(b, Qt::LeftButton);
    }
    QListView *list() { return find<QListView>(m_form, "ListView_EfxName"); }
    QPlainTextEdit *code() { return find<QPlainTextEdit>(m_form, "RichEdit_Code"); }
    void select(int row) {
        QListView *l = list();
        const QModelIndex index = l->model()->index(row, 0);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(index).center());
    }

    // Preview: the page in the user's preview folder, the images the entry
    // lists beside it, and the desktop asked to open that page.
    void checkPreview(const QStringList &images, const QString &what) {
        m_urls.urls.clear();
        click(button("SpeedButton_Preview"));
        const QString page = m_preview + u8("example.htm");
        check(m_urls.urls == QList<QUrl>{QUrl::fromLocalFile(page)},
              what + u8(": the desktop was not asked to open ") + page);
        check(ReadAll(page) == platform::PageBytes(code()->toPlainText()),
              what + u8(": the preview page does not hold the code pane's text"));
        for (const QString &image : images)
            check(ReadAll(m_preview + image) == ReadAll(m_images + image),
                  what + u8(": image not beside the preview page: ") + image);
        check(m_answerer.take().isEmpty(), what + u8(": a message box was shown"));
    }

    // Opens the save dialog as the user sees it, notes its texts and
    // cancels it.
    void readSaveDialog() {
        m_answerer.onNext<QFileDialog>([this](QFileDialog *dialog) {
            m_dialogTitle = dialog->windowTitle();
            m_dialogButtons.clear();
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                m_dialogButtons.append(b->text().remove(u'&'));
            dialog->reject();
        });
        click(button("SpeedButton_Save"));
    }

    // Saves, answering the save dialog with `path`.
    QList<ModalAnswerer::Box> save(const QString &path) {
        m_answerer.answerFileDialog(path);
        click(button("SpeedButton_Save"));
        return m_answerer.take();
    }

    void checkRefused(const QString &folder, const QString &what) {
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QList<ModalAnswerer::Box> boxes = save(folder + u8("/page"));
        check(boxes.size() == 1 && boxes[0].title == u8("警告") &&
                  boxes[0].icon == QMessageBox::Critical &&
                  boxes[0].text.startsWith(u8("保存特效失败")),
              what + u8(": no stop message saying the save failed"));
        check(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) == before,
              what + u8(": something was written"));
    }

    void first() {
        // Browse: an effect with images.
        click(button("ToolButton_Picture"));
        const int rows = list()->model()->rowCount();
        check(rows > 0, u8("the Picture category lists nothing"));
        int row = -1;
        QStringList images;
        for (int r = 0; r < rows && row < 0; ++r) {
            const QStringList resources = EntryResourceList(EffectCategory::Picture, r + 1);
            if (resources.size() > 1) {
                row = r;
                images = resources.mid(1);
            }
        }
        check(row >= 0, u8("no Picture effect lists images"));
        select(qMax(row, 0));
        check(!code()->toPlainText().isEmpty(), u8("the effect's code was not loaded"));

        checkPreview(images, u8("preview"));

        readSaveDialog();
        // Save into a folder of the user's: the page and its images.
        const QString saved = m_home + u8("/saved");
        const QList<ModalAnswerer::Box> boxes = save(saved + u8("/page"));
        check(boxes.isEmpty(), u8("saving into a writable folder showed a message"));
        check(ReadAll(saved + u8("/page.htm")) == platform::PageBytes(code()->toPlainText()),
              u8("the saved page does not hold the code"));
        for (const QString &image : images)
            check(ReadAll(saved + u8("/") + image) == ReadAll(m_images + image),
                  u8("image not beside the saved page: ") + image);
        // Qt's own texts are Chinese.
        check(m_dialogTitle == u8("另存为"), u8("the save dialog's title is ") + m_dialogTitle);
        check(m_dialogButtons.contains(u8("取消")),
              u8("the save dialog has no 取消 button: ") + m_dialogButtons.join(u8(", ")));

        // Saving where nothing can be written says so and writes nothing.
        checkRefused(m_home + u8("/readonly"), u8("read-only folder"));
        checkRefused(m_home + u8("/missing"), u8("missing folder"));
        check(!QFileInfo::exists(m_home + u8("/missing")), u8("the missing folder was made"));

        // The personal effects box adds an effect of the user's.
        action("Personal_Efx")->trigger();
        QWidget *panel = find<QWidget>(m_form, "Panel_Code");
        QWidget *box = find<QWidget>(panel, "Form_PersonalAdd");
        if (!box)
            return;
        find<QLineEdit>(box, "Edit_Caption")->setText(u8(kCaption));
        find<QPlainTextEdit>(box, "Memo_Code")->setPlainText(u8(kCode));
        const QList<QListWidgetItem *> items =
            find<QListWidget>(box, "ListBox_Images")->findItems(u8(kImage), Qt::MatchExactly);
        check(items.size() == 1, u8("the box does not offer ") + u8(kImage));
        if (!items.isEmpty())
            items.first()->setCheckState(Qt::Checked);
        click(find<QAbstractButton>(box, "SpeedButton_SaveEfx"));
        const QList<ModalAnswerer::Box> saveBoxes = m_answerer.take();
        check(saveBoxes.isEmpty(),
              u8("the box reported: ") + (saveBoxes.isEmpty() ? QString() : saveBoxes[0].text));
        check(QFileInfo(m_data + u8("personal.tvo")).isFile(),
              u8("no personal catalogue in ") + m_data);
        check(QDir(m_data + u8("personal")).entryList(QDir::Files).size() == 1,
              u8("no code file in ") + m_data + u8("personal"));
    }

    void second() {
        click(button("ToolButton_Personal"));
        QAbstractItemModel *model = list()->model();
        check(model->rowCount() == 1 && model->index(0, 0).data().toString() == u8(kCaption),
              u8("the Personal category does not list the effect added"));
        select(0);
        check(m_answerer.take().isEmpty(), u8("loading the personal effect showed a message"));
        check(code()->toPlainText() == u8(kCode),
              u8("the personal effect's code did not load: ") + code()->toPlainText());
        checkPreview({u8(kImage)}, u8("personal preview"));
    }

    void report() {
        const QString path = qEnvironmentVariable("QUILLARY_DRIVER_REPORT");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(m_failures.isEmpty() ? QByteArray("ok\n")
                                     : (m_failures.join(u'\n') + u'\n').toUtf8());
    }

    QWidget *m_form = nullptr;
    QString m_home;
    QString m_data;
    QString m_preview;
    QString m_images;
    QString m_dialogTitle;
    QStringList m_dialogButtons;
    QStringList m_failures;
    ModalAnswerer m_answerer;
    UrlRecorder m_urls{{u8("file")}};
};

// Runs once the application object exists, before the program's windows:
// the driver starts when the event loop does.
void StartDriver() {
    QTimer::singleShot(0, qApp, [] {
        auto *driver = new Driver;
        driver->setParent(qApp);
        driver->run();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)
