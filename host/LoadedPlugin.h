#pragma once

#include "platform/DynamicLibrary.h"

#include <quillary/PluginApi.h>

#include <QString>

class QWidget;

// The life of one library from "system/": the check that the file is a whole
// shared library, loading it, resolving its exports, showing its form,
// closing the form and freeing the library, in that order and in this one
// place. The host keeps one, so at most one library is loaded at a time.
class LoadedPlugin {
public:
    // A generator must export OutputCode; the personal effects box need not.
    enum class Exports { FormOnly, FormAndCode };

    LoadedPlugin() = default;
    LoadedPlugin(const LoadedPlugin &) = delete;
    LoadedPlugin &operator=(const LoadedPlugin &) = delete;
    ~LoadedPlugin();

    // Loads the library at `path` (absolute). False when the file is no
    // whole shared library or the loader refuses it; errorString() says why.
    bool load(const QString &path);
    // Resolves "ShowForm", "CloseForm" and, for a generator, "OutputCode" in
    // this order from the loaded library. When one of them is missing the
    // library is freed again at once, since nothing of it has run, and false
    // is returned; errorString() names the export.
    bool resolveExports(Exports exports);
    // Calls ShowForm(panel) on the loaded library. A library that throws
    // instead is closed and freed again and false is returned.
    bool show(QWidget *panel);
    // CloseForm, then frees the library at once, so that nothing of the
    // plug-in can run afterwards. Does nothing unless the form is shown.
    void close();

    bool isShown() const { return m_shown; }
    QString errorString() const { return m_error; }

    // The addresses resolved from the library loaded last; they keep their
    // values after it is freed and are called only while it is shown.
    quillary::ShowFormFn showForm() const { return m_showForm; }
    quillary::CloseFormFn closeForm() const { return m_closeForm; }
    quillary::OutputCodeFn outputCode() const { return m_outputCode; }
    const DynamicLibrary &library() const { return m_library; }

private:
    void release();

    DynamicLibrary m_library;
    quillary::ShowFormFn m_showForm = nullptr;
    quillary::CloseFormFn m_closeForm = nullptr;
    quillary::OutputCodeFn m_outputCode = nullptr;
    bool m_shown = false;
    QString m_path;
    QString m_error;
};
