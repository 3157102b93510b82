// The library's exports: the shared menu form, writing the page of the
// original template.
#include "GenerateMenuPage.h"
#include "MenuPageTemplate.h"

#include "menuform/MenuPluginExports.h"

QUILLARY_MENU_PLUGIN_EXPORTS((menuform::MenuPageWriter{tierglide::MenuPageTemplateLines,
                                                       tierglide::GenerateMenuPage}))
