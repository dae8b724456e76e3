// Files and folders of the machine through the wide Win32 API. Hidden and
// system are the file's own attributes.
#pragma once

#include "Platform.h"
#include "WinText.h"

namespace platform {

class WindowsPaths;

// Copies one file by handles: the data into a hidden temporary name in the
// target's folder, flushed, its date kept, then moved over the target. A
// link is copied as the file it points to. 0, or the system's error code.
DWORD copyOneFile(const std::wstring& from, const std::wstring& to, const std::function<void()>& yield);

// A listing entry's attributes as the interface has them.
Entry entryOf(const WIN32_FIND_DATAW& d);

class WindowsFiles : public Files {
public:
    explicit WindowsFiles(WindowsPaths& paths);

    bool exists(const QString& winPath) const override;
    bool isFolder(const QString& winPath) const override;
    QList<Entry> list(const QString& winPathOrPattern, ListWhat what, bool includeHidden = false,
                      bool* ok = nullptr) const override;
    Attributes attributes(const QString& winPath) const override;
    std::optional<QDateTime> fileDate(const QString& winPath) const override;
    bool makeFolder(const QString& winPath, Failure* error = nullptr) override;
    bool removeFolder(const QString& winPath, Failure* error = nullptr) override;
    bool rename(const QString& fromWin, const QString& toWin, Failure* error = nullptr) override;
    bool copyFile(const QString& fromWin, const QString& toWin, Failure* error = nullptr,
                  const std::function<void()>& yield = {}) override;
    bool deleteFile(const QString& winPath, Failure* error = nullptr) override;
    int deleteByPattern(const QString& winPattern, QList<FileError>* failures = nullptr) override;
    std::optional<QByteArray> readFile(const QString& winPath, qint64 limit = kReadLimit) const override;
    std::optional<QByteArray> readHead(const QString& winPath, qint64 limit) const override;
    bool writeFile(const QString& winPath, const QByteArray& data, Failure* error = nullptr) override;
    bool setExecutable(const QString& winPath, Failure* error = nullptr) override;
    void sync(const QString& winPath) override;
    void setCurrentFolder(const QString& winPath) override;
    QString currentFolder() const override;
    std::optional<quint64> freeBytes(const QString& winPath) const override;
    std::optional<quint64> treeBytes(const QString& winPath) const override;

private:
    WindowsPaths& paths_;
};

}  // namespace platform
