// The library's exports: the shared menu form, writing the modern page.
#include "PageTemplate.h"
#include "WriteMenuPage.h"

#include "menuform/MenuPluginExports.h"

QUILLARY_MENU_PLUGIN_EXPORTS((menuform::MenuPageWriter{slipmenu::PageTemplateLines,
                                                       slipmenu::WriteMenuPage}))
