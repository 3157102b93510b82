#include "PageTemplate.h"

#include <QFile>

// The template is the library's resource MenuPage.htm; registering it here
// also links it in from the static library.
static void registerTemplate() {
    Q_INIT_RESOURCE(slipmenu);
}

namespace slipmenu {

QStringList PageTemplateLines() {
    registerTemplate();
    QFile file(QStringLiteral(":/slipmenu/MenuPage.htm"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

QString PageTemplate() {
    QString text;
    for (const QString &line : PageTemplateLines()) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

} // namespace slipmenu
