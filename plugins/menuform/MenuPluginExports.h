#pragma once

#include "PluginForm.h"

#include <quillary/PluginApi.h>

// Defines the three entry points the host looks up, and the life of the one
// form: built with `writer` when the library is loaded, destroyed when it is
// unloaded. Each generator library names its page writer once, in the one
// source file that holds its exports:
//
//     QUILLARY_MENU_PLUGIN_EXPORTS((menuform::MenuPageWriter{lines, write}))
//
// The macro defines functions, so its body cannot be put in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define QUILLARY_MENU_PLUGIN_EXPORTS(writer)                                                       \
    namespace {                                                                                    \
    __attribute__((constructor)) void createMenuForm() {                                           \
        menuform::CreatePluginForm(writer);                                                        \
    }                                                                                              \
    __attribute__((destructor)) void destroyMenuForm() {                                           \
        menuform::DestroyPluginForm();                                                             \
    }                                                                                              \
    }                                                                                              \
    void ShowForm(QWidget *parent) {                                                               \
        menuform::ShowPluginForm(parent);                                                          \
    }                                                                                              \
    QByteArray *OutputCode(QByteArray *text) {                                                     \
        return menuform::OutputPluginCode(text);                                                   \
    }                                                                                              \
    void CloseForm() {                                                                             \
        menuform::ClosePluginForm();                                                               \
    }
// NOLINTEND(bugprone-macro-parentheses)
