// The application object as the program makes it: Qt's own dialogs and
// buttons speak Chinese, through the program's real save and colour dialogs.
#include "app/QuillaryApplication.h"
#include "app/TForm_Main.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// The texts a dialog shows: its title, its labels and its buttons, without
// the shortcut marks.
QStringList TextsOf(QWidget *dialog) {
    QStringList texts{dialog->windowTitle()};
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            texts.append(label->text().remove(QLatin1Char('&')));
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->isVisible())
            texts.append(button->text().remove(QLatin1Char('&')));
    return texts;
}

} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void init() { m_f = std::make_unique<MainWindowFixture>(); }
    void cleanup() { m_f.reset(); }
    void saveDialogSpeaksChinese();
    void colourDialogSpeaksChinese();

private:
    // Notes the texts of the next modal dialog of type T, then closes it;
    // with $QUILLARY_SCREENSHOTS set, saves a picture of it there as `name`.
    template <typename T> void readNextDialog(const QString &name);
    std::unique_ptr<MainWindowFixture> m_f;
    QStringList m_texts;
};

template <typename T> void TestApplication::readNextDialog(const QString &name) {
    const QString folder = qEnvironmentVariable("QUILLARY_SCREENSHOTS");
    const QString screenshot = folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
    auto *timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, [this, timer, screenshot] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->deleteLater();
        timer->stop();
        m_texts = TextsOf(dialog);
        if (!screenshot.isEmpty())
            dialog->grab().save(screenshot);
        dialog->reject();
    });
    timer->start();
}

void TestApplication::saveDialogSpeaksChinese() {
    m_f->writeGb(QStringLiteral("system/efx.tvo"),
                 QStringLiteral("[Good]\nNumber=1\nGood001=0|一个|0|\n"));
    m_f->writeGb(QStringLiteral("system/001.bos"), QStringLiteral("x"));
    m_f->open();
    m_f->select(0);
    readNextDialog<QFileDialog>(QStringLiteral("save-dialog.png"));
    m_f->action("Code_Save")->trigger();
    for (const char *text : {"另存为", "查找范围：", "文件名称(N)：", "保存(S)", "取消"})
        QVERIFY2(m_texts.contains(QString::fromUtf8(text)), qPrintable(m_texts.join(u'|')));
}

void TestApplication::colourDialogSpeaksChinese() {
    m_f->open();
    readNextDialog<QColorDialog>(QStringLiteral("colour-dialog.png"));
    m_f->action("Set_Color")->trigger();
    for (const char *text : {"选择颜色", "基本颜色(B)", "确定", "取消"})
        QVERIFY2(m_texts.contains(QString::fromUtf8(text)), qPrintable(m_texts.join(u'|')));
}

int main(int argc, char **argv) {
    QuillaryApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_application.moc"
