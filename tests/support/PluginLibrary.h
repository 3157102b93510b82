#pragma once

#include <quillary/PluginApi.h>

#include <QByteArray>
#include <QString>

class QWidget;

// A generator library as the host uses it: opened with dlopen from its
// path, its three entry points looked up by name, closed with dlclose.
class PluginLibrary {
public:
    explicit PluginLibrary(const QString &path);
    ~PluginLibrary(); // closes the library if it is still open
    PluginLibrary(const PluginLibrary &) = delete;
    PluginLibrary &operator=(const PluginLibrary &) = delete;

    // Opens the library and finds its three entry points; on failure says
    // why in `error`.
    bool load(QString *error);
    // dlclose's own verdict: true when it succeeded.
    bool unload();
    // Whether the library is mapped in the process, whoever opened it.
    bool isLoaded() const;

    void showForm(QWidget *parent) const { m_showForm(parent); }
    void closeForm() const { m_closeForm(); }
    // OutputCode on an empty text of the caller's, as the host calls it.
    QByteArray outputCode() const;
    quillary::OutputCodeFn outputCodeEntry() const { return m_outputCode; }

private:
    QString m_path;
    void *m_handle = nullptr;
    quillary::ShowFormFn m_showForm = nullptr;
    quillary::OutputCodeFn m_outputCode = nullptr;
    quillary::CloseFormFn m_closeForm = nullptr;
};
