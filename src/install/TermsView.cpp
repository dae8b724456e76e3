/*
 * Shows an HTML document from one folder and decides which of the resources it asks for may load.
 * setRootFolder has to come first, since allowed refuses everything while root_ is empty. showFile
 * checks the file and hands its address to the browser, which calls back into loadResource for the
 * document and for what it refers to. There the check and the bounded read are repeated, refused
 * addresses are kept in refused_, and HTML bytes go through decodeHtml.
 */
#include "TermsView.h"

#include "platform/BoundedRead.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>

namespace install {

TermsView::TermsView(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
}

void TermsView::setRootFolder(const QString& unixFolder)
{
    // allowed compares canonical paths, so the root has to be canonical too, or a link in it would
    // break the prefix match. A folder that does not exist has no canonical path; the cleaned one
    // is kept then.
    const QString canonical = QFileInfo(unixFolder).canonicalFilePath();
    root_ = canonical.isEmpty() ? QDir::cleanPath(unixFolder) : canonical;
}

QString TermsView::localPath(const QUrl& url) const
{
    QUrl resolved = url;
    if (url.isRelative() && source().isValid())
        resolved = source().resolved(url);
    if (resolved.isLocalFile())
        return resolved.toLocalFile();
    // An address with neither scheme nor host is taken as a plain path. Others, such as http, give
    // an empty string, which allowed refuses.
    if (resolved.scheme().isEmpty() && resolved.host().isEmpty())
        return resolved.path();
    return {};
}

bool TermsView::allowed(const QUrl& url) const
{
    if (root_.isEmpty())
        return false;
    const QString path = localPath(url);
    if (path.isEmpty() || !QFileInfo(path).isAbsolute())
        return false;
    // Links and ".." are resolved before the comparison, so a link inside the root that leads out
    // of it is refused. The result is empty for a missing file.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    // The added slash keeps sibling folders out: with root /m/cd, /m/cd/a.htm passes and
    // /m/cd2/a.htm does not.
    return canonical.startsWith(root_ + QLatin1Char('/')) || canonical == root_;
}

bool TermsView::showFile(const QString& unixPath)
{
    const QUrl url = QUrl::fromLocalFile(unixPath);
    if (!allowed(url))
        return false;
    // A FIFO, a device or a huge file is no document: refused before the
    // view asks for it.
    if (!platform::readBounded(QFile::encodeName(QFileInfo(unixPath).canonicalFilePath()),
                               platform::limits::kDocument)
             .ok())
        return false;
    setSource(url, QTextDocument::HtmlResource);
    return true;
}

QVariant TermsView::loadResource(int type, const QUrl& name)
{
    if (!allowed(name)) {
        refused_.append(name);
        return {};
    }
    const platform::ReadResult read = platform::readBounded(
        QFile::encodeName(QFileInfo(localPath(name)).canonicalFilePath()), platform::limits::kDocument);
    if (!read.ok()) {
        refused_.append(name);
        return {};
    }
    const QByteArray& bytes = read.data;
    if (type == QTextDocument::HtmlResource)
        return decodeHtml(bytes);
    return bytes;
}

QString decodeHtml(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
        bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
        if (decoder.isValid())
            return decoder(bytes);
    }
    static const QRegularExpression charset(
        QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 gives one character per byte, so the search works before the encoding is known. A
    // charset named after the first 2048 bytes is not seen.
    const QRegularExpressionMatch m = charset.match(QString::fromLatin1(bytes.left(2048)));
    if (m.hasMatch()) {
        // A name the decoder does not know leaves it invalid, and the code page below is used.
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder(bytes);
    }
    return platform::codepage::decode(bytes);
}

}  // namespace install
