// The terms window's document view: a text browser that works offline. It
// loads only local files inside one folder (the medium) and refuses every
// other resource; it opens no links and shows no dialogs of its own.
#pragma once

#include <QTextBrowser>

namespace install {

class TermsView : public QTextBrowser {
    Q_OBJECT
public:
    explicit TermsView(QWidget* parent = nullptr);

    // The Unix folder whose files (and files below it) may be loaded.
    void setRootFolder(const QString& unixFolder);
    QString rootFolder() const { return root_; }

    // Shows the local file, or nothing when it lies outside the root folder.
    bool showFile(const QString& unixPath);

    // Whether a resource address may be loaded: a local file inside the root.
    bool allowed(const QUrl& url) const;

    // Every resource address that was asked for and refused.
    QList<QUrl> refused() const { return refused_; }

    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString localPath(const QUrl& url) const;
    QString root_;
    QList<QUrl> refused_;
};

// Text of an HTML file from the medium: a byte-order mark or a charset named
// in the file decides; otherwise the workstation's code page.
QString decodeHtml(const QByteArray& bytes);

}  // namespace install
