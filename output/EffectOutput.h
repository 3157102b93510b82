#pragma once

#include <QObject>
#include <QStringList>

class CategoryBrowser;
class EffectHost;
class QFileDialog;
class QPlainTextEdit;
class QWidget;

// Preview, copy and save of the effect the code pane shows. With a generator
// shown, each command first asks it for fresh code. A page that cannot be
// written, and images that cannot be copied beside it, are reported in a
// message box.
class EffectOutput : public QObject {
    Q_OBJECT
public:
    // The save dialog is made on the first save, as a child of dialogParent.
    EffectOutput(EffectHost *host, CategoryBrowser *browser, QPlainTextEdit *code,
                 QWidget *dialogParent, QObject *parent = nullptr);

    void SpeedButton_PreviewClick();
    void SpeedButton_CopyClick();
    void SpeedButton_SaveClick();

    // Puts the active generator's code into the code pane, if a generator is
    // loaded and shown; otherwise leaves the pane alone.
    void FetchGeneratedCode();

private:
    QFileDialog *SaveDialog();
    // Copies the selected entry's images from the program's images folder
    // into pageFolder, beside `page`, and names the ones that could not be
    // copied in one message.
    void CopyImagesBeside(const QString &pageFolder, const QString &page);
    // Copies the images and returns those that could not be copied, each
    // with the reason; images the program lacks are skipped. Throws CatalogueConversionError on a
    // count field that is no number.
    QStringList CopyResources(const QString &pageFolder, const QString &target);
    static void ClearPreviewFolder(const QString &folder);
    static void ShowFailure(const QString &message);

    EffectHost *m_host;
    CategoryBrowser *m_browser;
    QPlainTextEdit *m_code;
    QWidget *m_dialogParent;
    QFileDialog *m_saveDialog = nullptr;
};
