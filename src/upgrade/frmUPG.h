// The upgrade window: DOO (in GenerationWindow), then wrk after "&Ok":
// the user's settings, bitmaps and database carried over from generation 1,
// the add-ons for the types 1 and 2, the removal of the oldest generation,
// the shortcuts, the closing message and, for types 1 and 2, the database
// upgrade tool.
#pragma once

#include "GenerationWindow.h"

#include <memory>

namespace Ui { class frmUPG; }

class frmUPG : public upgrade::GenerationWindow {
    Q_OBJECT
public:
    explicit frmUPG(frmMain& main);
    ~frmUPG() override;

    // What could not be carried over, by kind (settings, bitmaps, database).
    QStringList missing() const { return missing_; }
    // The add-on files that could not be copied.
    const QList<platform::FileError>& addOnFailures() const { return addOnFailures_; }

    // The ending's message when the user's data was not fully carried.
    static const QString kNotCarriedHead;
    static QString notCarriedMessage(const QStringList& missing);

protected:
    void wrk() override;
    void ending() override;
    QString prompt() const override;

private:
    // Each returns the number of files it could not carry.
    int restoreSettings();
    void KK(const QString& A, const QString& txt, const QString& txt2);
    int copyPairs();
    static QString userWord(const QString& step);
    void Copy_PlusFiles(const QString& strDirName);
    void tell(const QString& what, const QList<platform::FileError>& failures, bool userData);

    std::unique_ptr<Ui::frmUPG> ui;
    QStringList missing_;
    QList<platform::FileError> addOnFailures_;
    QList<platform::FileError> listFailures_;  // bitmap folders that could not be listed
};
