// The terms window: acceptance rules, keys, the print menu, the offline
// document view and printing.
#include "RunFlows.h"
#include "Sandbox.h"
#include "ScriptedMessages.h"
#include "install/TermsView.h"
#include "install/frmUslov.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The bytes 0x9A and 0xE6 are "š" and "ć" in Windows-1250, and no charset is named, so the word
// reads "korišćenja" when the window falls back to that code page. The literal is split after \xE6
// because a hex escape takes in as many hex digits as follow: the "e" of "enja" would otherwise
// become part of it.
const QByteArray kTerms =
    "<html><head><title>Upozorenje</title></head><body><h1>Uslovi kori\x9A\xE6""enja</h1>"
    "<p>Program se koristi na sopstvenu odgovornost.</p></body></html>";

// The fixture most tests here start from: a fresh prefix with a medium, and a main window over it
// whose context a frmUslov is built on. The main window is the last member, so it is destroyed
// first, while the workstation, messages and flows passed to it still exist.
struct Terms {
    Sandbox s;
    ScriptedMessages messages;
    InstallOnlyFlows flows;
    std::unique_ptr<frmMain> main;

    // With withDoc false the medium has no Upozorenje.htm at all and doc is ignored. An empty doc
    // with withDoc true would instead write an empty file.
    explicit Terms(const QByteArray& doc = kTerms, bool withDoc = true)
    {
        // Makes the medium folder as well, so it has to come before the document is written into
        // it and before the main window is given its path.
        s.medium({"Verzija.txt"});
        if (withDoc)
            TestEnv::writeFile(s.mediumUnix() + "/Upozorenje.htm", doc);
        main = std::make_unique<frmMain>(s.ws, messages, flows, s.mediumUnix());
    }
};

// Finds a widget by object name and type at any depth below w. When nothing matches, the warning
// puts the name in the log before the caller uses the null result, which tells a renamed or
// retyped child apart from other failures.
template <typename T> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no child %s", name);
    return c;
}

}  // namespace

// QtTest runs the private slots in the order they are declared, and a slot with a "_data" partner
// once for each row of it. The tests build their own prefix and medium, so one can't see files
// left by another. Dialogs that block are answered by a single-shot timer started beforehand,
// which fires inside the dialog's own event loop.
class tst_frmUslov : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void boolExept_data();
    void boolExept();
    void showTerms_isModalAndGone();
    void escOpensMenuAndKeepsWindow();
    void printMenu();
    void documentShownInCodePage();
    void missingDocument();
    void inputThatIsNoDocument_data();
    void inputThatIsNoDocument();
    void offline_data();
    void offline();
    void offline_refusesRemoteImages();
    void printToPdf_data();
    void printToPdf();
    void printCommandUsesTheOnePrinter();
    void previewOpensAndCloses();
};

// Pins the window to the pixel. The numbers fit together: the frame ends at 8 + 385 = 393 and so
// does "&Potvrdi" at 288 + 105, leaving 8 of the 401 pixels as the right margin. Moving one widget
// therefore means moving its neighbours and these values together.
void tst_frmUslov::layout()
{
    Terms t;
    frmUslov dlg(t.main->context(), false, t.main.get());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Upozorenje !"));
    QCOMPARE(dlg.size(), QSize(401, 328));
    QVERIFY(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(dlg.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(child<QGroupBox>(&dlg, "Frame1")->geometry(), QRect(8, 8, 385, 281));
    QCOMPARE(child<QWidget>(&dlg, "wIE")->geometry(), QRect(8, 16, 369, 249));
    auto* check = child<QCheckBox>(&dlg, "Check1");
    QCOMPARE(check->geometry(), QRect(8, 296, 153, 17));
    QCOMPARE(check->text(), QStringLiteral("Prihvatam"));
    QVERIFY(!check->isChecked());
    auto* ok = child<QPushButton>(&dlg, "Command1");
    QCOMPARE(ok->text(), QStringLiteral("&Potvrdi"));
    QCOMPARE(ok->geometry(), QRect(288, 296, 105, 25));
    QVERIFY(ok->isDefault());
    auto* print = child<QPushButton>(&dlg, "Command2");
    QCOMPARE(print->text(), QStringLiteral("&Stampaj..."));
    QCOMPARE(print->geometry(), QRect(176, 296, 105, 25));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The focus starts on the tick box while "&Potvrdi" is the default button, so a user can tick
    // with Space and confirm with Enter without touching the mouse.
    QCOMPARE(dlg.focusWidget(), check);
}

// "before" is the answer of an earlier showing, "actions" is what the user does in turn,
// "expected" is what the window reports at the end. Confirming replaces the earlier answer with
// the state of the tick box, while closing keeps it: from true, an unticked confirm gives false
// but the close box gives true.
void tst_frmUslov::boolExept_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("expected");
    QTest::newRow("confirm unticked") << false << QStringList{"confirm"} << false;
    QTest::newRow("tick, confirm") << false << QStringList{"tick", "confirm"} << true;
    // The second "tick" is another click on the same box and clears it, so the confirm finds it
    // unticked.
    QTest::newRow("tick, untick, confirm") << false << QStringList{"tick", "tick", "confirm"} << false;
    QTest::newRow("confirm unticked after an earlier acceptance") << true << QStringList{"confirm"} << false;
    QTest::newRow("close box, no earlier acceptance") << false << QStringList{"close"} << false;
    QTest::newRow("close box after an earlier acceptance") << true << QStringList{"close"} << true;
    QTest::newRow("tick, close box") << false << QStringList{"tick", "close"} << false;
    QTest::newRow("enter on the ticked box") << false << QStringList{"tick", "enter"} << true;
    QTest::newRow("enter on the unticked box") << true << QStringList{"enter"} << false;
    QTest::newRow("space ticks, enter confirms") << false << QStringList{"space", "enter"} << true;
    QTest::newRow("esc does not confirm") << false << QStringList{"tick", "esc", "confirm"} << true;
}

// Plays the actions of a row against one window. The last action of a row has to close the window
// (confirm, close or enter), since it is checked to be gone afterwards.
void tst_frmUslov::boolExept()
{
    QFETCH(bool, before);
    QFETCH(QStringList, actions);
    QFETCH(bool, expected);
    Terms t;
    frmUslov dlg(t.main->context(), before, t.main.get());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* check = child<QCheckBox>(&dlg, "Check1");
    for (const QString& a : actions) {
        if (a == "tick")
            QTest::mouseClick(check, Qt::LeftButton);
        else if (a == "confirm")
            QTest::mouseClick(child<QPushButton>(&dlg, "Command1"), Qt::LeftButton);
        else if (a == "close")
            dlg.close();
        else if (a == "enter")
            QTest::keyClick(check, Qt::Key_Return);
        else if (a == "space")
            QTest::keyClick(check, Qt::Key_Space);
        else if (a == "esc") {
            // Esc opens the print menu instead of closing, and the answer is still the one the
            // window was opened with, even if the box has been ticked. The menu is hidden again so
            // the next action meets the window alone.
            QTest::keyClick(check, Qt::Key_Escape);
            QVERIFY(dlg.isVisible());
            QCOMPARE(dlg.termsAccepted(), before);
            dlg.mnuPrint()->hide();
        }
    }
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.termsAccepted(), expected);
}

// showTerms blocks until the window is answered, so the timer is started first and does the
// looking and clicking from inside. What it learns is kept in "modal", because by the time the
// call returns the window can't be asked any more.
void tst_frmUslov::showTerms_isModalAndGone()
{
    Terms t;
    t.main->show();
    // A QPointer turns null when its widget is destroyed, which is how the test can tell a deleted
    // window from one that is merely hidden.
    QPointer<QWidget> seen;
    bool modal = false;
    QTimer::singleShot(50, [&] {
        seen = QApplication::activeModalWidget();
        modal = seen && seen->isModal() && seen->parentWidget() == t.main.get();
        if (auto* dlg = qobject_cast<frmUslov*>(seen.data())) {
            child<QCheckBox>(dlg, "Check1")->setChecked(true);
            child<QPushButton>(dlg, "Command1")->click();
        }
    });
    const bool accepted = install::showTerms(t.main->context(), false);
    QVERIFY(seen.isNull());  // destroyed when the modal show returned
    QVERIFY(modal);
    QVERIFY(accepted);
}

// Esc on the window itself, not on the tick box as in boolExept, has the same effect.
void tst_frmUslov::escOpensMenuAndKeepsWindow()
{
    Terms t;
    frmUslov dlg(t.main->context(), false, t.main.get());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.mnuPrint()->isVisible());
    auto* print = child<QPushButton>(&dlg, "Command2");
    // The menu hangs from the lower left corner of "&Stampaj...": with the button at 176, 296 and
    // 25 high, that is the point 176, 321 of the window, mapped to the screen.
    const QPoint expected = dlg.mapToGlobal(QPoint(print->x(), print->y() + print->height()));
    QCOMPARE(dlg.mnuPrint()->pos(), expected);
    dlg.mnuPrint()->hide();
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.termsAccepted(), false);
}

void tst_frmUslov::printMenu()
{
    Terms t;
    frmUslov dlg(t.main->context(), false, t.main.get());
    QMenu* menu = dlg.mnuPrint();
    QCOMPARE(menu->objectName(), QStringLiteral("mnuPrint"));
    QCOMPARE(menu->title(), QStringLiteral("Print"));
    const QList<QAction*> items = menu->actions();
    // The separator counts as an action, so print is index 0 and preview index 3. The two tests
    // that trigger these commands go by index and must follow a change of order.
    QCOMPARE(items.size(), 4);
    QCOMPARE(items.at(0)->objectName(), QStringLiteral("mnu_pPRN"));
    QCOMPARE(items.at(0)->text(), QStringLiteral("Stampaj"));
    QVERIFY(items.at(0)->font().bold());
    QCOMPARE(menu->defaultAction(), items.at(0));
    QVERIFY(items.at(1)->isSeparator());
    QCOMPARE(items.at(2)->objectName(), QStringLiteral("mnu_pPAG"));
    QCOMPARE(items.at(2)->text(), QStringLiteral("Podesavanje stranice..."));
    QCOMPARE(items.at(3)->objectName(), QStringLiteral("mnu_pPVIEW"));
    QCOMPARE(items.at(3)->text(), QStringLiteral("Prikaz pre stampe..."));
    // The window has no menu bar.
    QVERIFY(dlg.findChildren<QMenuBar*>().isEmpty());

    // A click on the button shows the same menu.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(child<QPushButton>(&dlg, "Command2"), Qt::LeftButton);
    QVERIFY(menu->isVisible());
    menu->hide();
}

// The first document names no charset, and its two bytes above 0x7F must come out as "š" and "ć".
void tst_frmUslov::documentShownInCodePage()
{
    Terms t;
    frmUslov dlg(t.main->context(), false, t.main.get());
    const QString text = dlg.wIE()->toPlainText();
    QVERIFY2(text.contains(QString::fromUtf8("Uslovi korišćenja")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("sopstvenu odgovornost")));

    // A charset named in the file wins over the code page.
    Terms utf(QByteArray("<html><head><meta charset=\"utf-8\"></head><body>") +
              QString::fromUtf8("Čačak").toUtf8() + "</body></html>");
    frmUslov dlg2(utf.main->context(), false, utf.main.get());
    QVERIFY(dlg2.wIE()->toPlainText().contains(QString::fromUtf8("Čačak")));
}

// A missing document is replaced by a sentence in the view and raises no message box. The terms
// can still be accepted, so an incomplete medium doesn't block the installation here.
void tst_frmUslov::missingDocument()
{
    Terms t(QByteArray(), false);
    frmUslov dlg(t.main->context(), false, t.main.get());
    QCOMPARE(dlg.wIE()->toPlainText(), QStringLiteral("Dokument Upozorenje.htm nije pronadjen."));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(child<QCheckBox>(&dlg, "Check1"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&dlg, "Command1"), Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QVERIFY(dlg.termsAccepted());
    QVERIFY(t.messages.shown.isEmpty());
}

// The medium's texts as a FIFO without a writer, a device, a folder or a
// huge file: the main window and the terms window open at once, the terms
// showing the message a missing document gets.
void tst_frmUslov::inputThatIsNoDocument_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("device") << "device";
    QTest::newRow("folder") << "folder";
    QTest::newRow("huge") << "huge";
}

// Opening a FIFO without a writer blocks, and /dev/zero never reaches an end, so a plain open and
// read of either would hang. The version text gets the same treatment as the terms, as the main
// window is built here too. The huge file is 17 << 20 = 17,825,792 bytes.
void tst_frmUslov::inputThatIsNoDocument()
{
    QFETCH(QString, kind);
    Sandbox s;
    s.medium();
    ScriptedMessages messages;
    InstallOnlyFlows flows;
    QElapsedTimer clock;
    clock.start();
    for (const char* name : {"/Verzija.txt", "/Upozorenje.htm"}) {
        const QString path = s.mediumUnix() + QLatin1String(name);
        const QByteArray p = QFile::encodeName(path);
        if (kind == "fifo")
            QVERIFY(::mkfifo(p.constData(), 0644) == 0);
        else if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(TestEnv::writeFile(path, QByteArray(17 << 20, 'x')));
    }
    frmMain main(s.ws, messages, flows, s.mediumUnix());
    frmUslov dlg(main.context(), false, &main);
    QCOMPARE(dlg.wIE()->toPlainText(), QStringLiteral("Dokument Upozorenje.htm nije pronadjen."));
    // The clock started before the files were made, so the five seconds cover making them and
    // opening both windows.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

// A URL is allowed when it names an existing file in or below the medium's folder. Relative ones
// count from that folder, and ".." is followed before judging: "%M/../izvan.png" begins with the
// medium's path but ends outside it.
void tst_frmUslov::offline_data()
{
    QTest::addColumn<QString>("url");  // %M is the medium's Unix folder
    QTest::addColumn<bool>("allowed");
    QTest::newRow("document itself") << "file://%M/Upozorenje.htm" << true;
    QTest::newRow("picture beside it") << "file://%M/slika.png" << true;
    QTest::newRow("picture below it") << "file://%M/Uputstvo/a.png" << true;
    QTest::newRow("relative inside") << "slika.png" << true;
    QTest::newRow("relative outside") << "../izvan.png" << false;
    QTest::newRow("dot-dot through the medium") << "file://%M/../izvan.png" << false;
    QTest::newRow("other local file") << "file:///etc/hostname" << false;
    QTest::newRow("http") << "http://example.com/slika.png" << false;
    QTest::newRow("https") << "https://example.com/" << false;
    QTest::newRow("ftp") << "ftp://example.com/a" << false;
    QTest::newRow("missing file inside") << "file://%M/nema.png" << false;
}

// All three pictures exist on disk, izvan.png just above the medium, so its rows are refused for
// where the file lies and not because it is missing. The verdict of allowed() and what
// loadResource() hands out must agree, since the latter is what the document's pictures go
// through.
void tst_frmUslov::offline()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    Terms t;
    TestEnv::writeFile(t.s.mediumUnix() + "/slika.png", "png");
    TestEnv::writeFile(t.s.mediumUnix() + "/Uputstvo/a.png", "png");
    TestEnv::writeFile(t.s.env.root() + "/izvan.png", "png");
    frmUslov dlg(t.main->context(), false, t.main.get());
    url.replace(QStringLiteral("%M"), t.s.mediumUnix());
    QCOMPARE(dlg.wIE()->allowed(QUrl(url)), allowed);
    const QVariant loaded = dlg.wIE()->loadResource(QTextDocument::ImageResource, QUrl(url));
    QCOMPARE(loaded.isValid(), allowed);
}

// The page asks for one picture from the web and one from the medium. The window is shown so that
// the text is laid out and its pictures have been asked for before the list of refusals is read.
void tst_frmUslov::offline_refusesRemoteImages()
{
    Terms t("<html><body><p>Tekst</p><img src=\"http://example.com/a.png\">"
            "<img src=\"slika.png\"><a href=\"http://example.com/\">veza</a></body></html>");
    TestEnv::writeFile(t.s.mediumUnix() + "/slika.png", "nije slika");
    frmUslov dlg(t.main->context(), false, t.main.get());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.wIE()->toPlainText().contains(QStringLiteral("Tekst")));
    bool remoteRefused = false;
    for (const QUrl& u : dlg.wIE()->refused())
        remoteRefused = remoteRefused || u.scheme() == QStringLiteral("http");
    QVERIFY(remoteRefused);
    // With both switches off, a click on the link neither leads the view away from the terms nor
    // opens a browser.
    QVERIFY(!dlg.wIE()->openLinks());
    QVERIFY(!dlg.wIE()->openExternalLinks());
}

void tst_frmUslov::printToPdf_data()
{
    QTest::addColumn<bool>("withDoc");
    QTest::newRow("document") << true;
    QTest::newRow("missing document") << false;
}

// Calls printDocument directly with a printer that writes a PDF, so no dialog comes up. In the row
// without a document the window still has to print a proper file.
void tst_frmUslov::printToPdf()
{
    QFETCH(bool, withDoc);
    Terms t(kTerms, withDoc);
    frmUslov dlg(t.main->context(), false, t.main.get());
    const QString pdf = t.s.env.root() + "/uslovi.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    dlg.printDocument(&printer);
    const QByteArray bytes = TestEnv::readFile(pdf);
    QVERIFY(bytes.size() > 500);
    QVERIFY(bytes.startsWith("%PDF"));
}

// Triggers the menu's print command with settings made on dlg.printer() beforehand. The PDF's path
// is known to that printer alone, so a file at that path shows the command used it and not a new
// one, which would start in portrait.
void tst_frmUslov::printCommandUsesTheOnePrinter()
{
    Terms t;
    frmUslov dlg(t.main->context(), false, t.main.get());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QString pdf = t.s.env.root() + "/stampa.pdf";
    // What page setup would change stays on the window's printer.
    dlg.printer().setOutputFormat(QPrinter::PdfFormat);
    dlg.printer().setOutputFileName(pdf);
    dlg.printer().setPageOrientation(QPageLayout::Landscape);
    bool sawDialog = false;
    // The command blocks in the print dialog, so the timer that accepts it must be set before
    // trigger(). If a different window is up, nothing is accepted and sawDialog stays false.
    QTimer::singleShot(100, [&] {
        if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            sawDialog = true;
            d->accept();
        }
    });
    dlg.mnuPrint()->actions().at(0)->trigger();
    QVERIFY(sawDialog);
    QCOMPARE(dlg.printer().pageLayout().orientation(), QPageLayout::Landscape);
    const QByteArray bytes = TestEnv::readFile(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
}

// The preview is modal as well and is turned down from a timer. The terms window must still be
// open behind it.
void tst_frmUslov::previewOpensAndCloses()
{
    Terms t;
    frmUslov dlg(t.main->context(), false, t.main.get());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    bool sawPreview = false;
    QTimer::singleShot(100, [&] {
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            sawPreview = true;
            d->reject();
        }
    });
    dlg.mnuPrint()->actions().at(3)->trigger();
    QVERIFY(sawPreview);
    QVERIFY(dlg.isVisible());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(tst_frmUslov)
#include "tst_frmUslov.moc"
