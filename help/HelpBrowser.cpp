/*
 * Shows the pages of one help archive in a text browser whose addresses use the "chm" scheme.
 * loadResource turns each requested address into an archive object path, reads that object from
 * the ChmFile and converts its bytes by resource type; openLink keeps archive links in the browser
 * and passes other valid addresses to the desktop shell.
 */
#include "help/HelpBrowser.h"

#include "help/ChmFile.h"
#include "platform/DesktopShell.h"
#include "platform/Gb2312.h"

#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

const QString TopicScheme = QStringLiteral("chm");

// How far into a page its character set declaration is looked for.
constexpr qsizetype CharsetSearchBytes = 2048;

} // namespace

HelpBrowser::HelpBrowser(const ChmFile &chm, QWidget *parent) : QTextBrowser(parent), m_chm(chm) {
    setObjectName(QStringLiteral("TextBrowser_Help"));
    // Links are followed here, so that archive pages load through
    // loadResource and everything else goes to the desktop.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::openLink);
}

QUrl HelpBrowser::TopicUrl(const QString &objectPath) {
    QUrl url;
    url.setScheme(TopicScheme);
    // A leading slash is added when missing, so "index.htm" and "/index.htm" both give
    // "chm:/index.htm".
    url.setPath(objectPath.startsWith(QLatin1Char('/')) ? objectPath
                                                        : QLatin1Char('/') + objectPath);
    return url;
}

QString HelpBrowser::ObjectPath(const QUrl &url) {
    if (url.scheme() != TopicScheme)
        return {};
    // Fully decoded so that percent-escapes such as "%20" reach the archive as the characters they
    // stand for.
    return url.path(QUrl::FullyDecoded);
}

QString HelpBrowser::DecodeText(const QByteArray &bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?\\s*utf-?8"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the ASCII pattern matches whatever the page's
    // encoding.
    if (charset.match(QString::fromLatin1(bytes.left(CharsetSearchBytes))).hasMatch())
        return QString::fromUtf8(bytes);
    return platform::fromGb(bytes);
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name) {
    QUrl url = name;
    // A relative name resolves against the page shown, or against "chm:/" before any page:
    // "img/a.png" on "chm:/doc/p.htm" becomes "chm:/doc/img/a.png".
    if (url.isRelative()) {
        const QUrl base = source().isValid() ? source() : TopicUrl(QStringLiteral("/"));
        url = base.resolved(name);
    }
    const QString path = ObjectPath(url);
    if (path.isEmpty())
        return {};
    const QByteArray bytes = m_chm.object(path);
    if (bytes.isNull())
        return {};

    switch (type) {
    case QTextDocument::HtmlResource:
    case QTextDocument::StyleSheetResource:
        return DecodeText(bytes);
    case QTextDocument::ImageResource: {
        const QImage image = QImage::fromData(bytes);
        if (image.isNull())
            return {};
        return image;
    }
    default:
        return bytes;
    }
}

void HelpBrowser::openLink(const QUrl &url) {
    const QUrl target = url.isRelative() ? source().resolved(url) : url;
    if (target.scheme() == TopicScheme)
        setSource(target);
    else if (target.isValid())
        platform::ShellOpenUrl(target);
}
