// The forwarding bases: a base with no overrides passes every method of its
// interface on to the inner part, with the arguments as given, and hands
// back the inner part's answers and out-values. The inner parts here record
// each call; since every interface method is pure, a method that a recorder
// or a base left out would not compile.
#include "platform/Forwarding.h"
#include "platform/ScannedTree.h"

#include <QTest>

using namespace platform;

namespace {

// Every call that reached an inner part, as "name arg arg".
QStringList calls;

// The list is a file-level variable, not a member, so const methods such as prefix() can record
// too. Calls land in the order they are made, and the tests compare that order.
void note(const QString& call) { calls << call; }

// Sets an out-value, so that a test sees it came through the base.
template <typename T> void put(T* out, const T& value)
{
    // A null out-value is skipped, so a recorder can be called without one.
    if (out)
        *out = value;
}

// A failure told by a recorder: its words stand in the system's place.
void put(Failure* out, const QString& detail)
{
    // Plain overload beside the template: a Failure* with a QString gives the template two
    // different types for T, so this one is taken. The words go into detail, the fourth member,
    // which is the part the tests read back.
    if (out)
        *out = {Reason::FileNotCopied, {}, {}, detail, Reason::None, {}};
}

// Answers are fixed and unrelated to the arguments: toUnix gives "/u" whatever it is asked. A base
// that worked out an answer of its own would therefore not match.
struct RecPaths : Paths {
    // The comma runs note() first, drops its void result and returns the right-hand value. Most
    // recorder methods below are written this way.
    QString prefix() const override { return note("prefix"), QStringLiteral("/p"); }
    bool prefixExists() const override { return note("prefixExists"), true; }
    bool ensurePrefix() override { return note("ensurePrefix"), true; }
    QString toUnix(const QString& w) const override { return note("toUnix " + w), QStringLiteral("/u"); }
    QString toWindows(const QString& u) const override { return note("toWindows " + u), QStringLiteral("C:\\w"); }
};

// The methods that take a Failure return false and write words of their own, "e1" to "e8". A base
// that called the wrong method, or dropped the pointer, would be caught by the words even where
// the bool is the same.
struct RecFiles : Files {
    bool exists(const QString& p) const override { return note("exists " + p), true; }
    bool isFolder(const QString& p) const override { return note("isFolder " + p), true; }
    QList<Entry> list(const QString& p, ListWhat w, bool hidden, bool* ok) const override
    {
        // The enum is written as its number and the flag as 1 or 0, so folders with hidden entries
        // gives "list x\*.* 1 1". The args are filled in one after the other, so a path used here
        // must not itself hold a marker such as %2.
        note(QStringLiteral("list %1 %2 %3").arg(p).arg(int(w)).arg(hidden));
        // Reports success through the pointer; the test starts its own flag at false to see the
        // change.
        put(ok, true);
        Entry e;
        e.name = QStringLiteral("a.txt");
        return {e};
    }
    Attributes attributes(const QString& p) const override { return note("attributes " + p), Attributes{true, true}; }
    std::optional<QDateTime> fileDate(const QString& p) const override
    {
        return note("fileDate " + p), QDateTime::fromSecsSinceEpoch(1000);
    }
    // Three steps in one expression, left to right: record the call, fill the failure, then yield
    // false as the result.
    bool makeFolder(const QString& p, Failure* e) override { return note("makeFolder " + p), put(e, QStringLiteral("e1")), false; }
    bool removeFolder(const QString& p, Failure* e) override { return note("removeFolder " + p), put(e, QStringLiteral("e2")), false; }
    bool rename(const QString& a, const QString& b, Failure* e) override
    {
        return note("rename " + a + " " + b), put(e, QStringLiteral("e3")), false;
    }
    // The callback is not written to the record. It is run once instead, so the test can count
    // that the very function it passed arrived here.
    bool copyFile(const QString& a, const QString& b, Failure* e, const std::function<void()>& y) override
    {
        note("copyFile " + a + " " + b);
        // An empty std::function would throw when called, hence the check.
        if (y)
            y();
        return put(e, QStringLiteral("e4")), false;
    }
    bool deleteFile(const QString& p, Failure* e) override { return note("deleteFile " + p), put(e, QStringLiteral("e5")), false; }
    // The answer 7 has nothing to do with the one failure appended, so the count and the list are
    // seen to travel separately.
    int deleteByPattern(const QString& p, QList<FileError>* f) override
    {
        note("deleteByPattern " + p);
        if (f)
            f->append({p, {}, QStringLiteral("e6")});
        return 7;
    }
    // The limit is part of the record, which lets filesDefaults() see what a call without one
    // sends.
    std::optional<QByteArray> readFile(const QString& p, qint64 limit) const override
    {
        return note(QStringLiteral("readFile %1 %2").arg(p).arg(limit)), QByteArray("data");
    }
    // Same shape as readFile, but with another name and another answer, so a base that mixed the
    // two up would fail on both.
    std::optional<QByteArray> readHead(const QString& p, qint64 limit) const override
    {
        return note(QStringLiteral("readHead %1 %2").arg(p).arg(limit)), QByteArray("head");
    }
    // The bytes are recorded as Latin-1 text, which is enough for the plain ASCII the test writes.
    bool writeFile(const QString& p, const QByteArray& d, Failure* e) override
    {
        return note("writeFile " + p + " " + QString::fromLatin1(d)), put(e, QStringLiteral("e7")), false;
    }
    bool setExecutable(const QString& p, Failure* e) override { return note("setExecutable " + p), put(e, QStringLiteral("e8")), false; }
    void sync(const QString& p) override { note("sync " + p); }
    void setCurrentFolder(const QString& p) override { note("setCurrentFolder " + p); }
    QString currentFolder() const override { return note("currentFolder"), QStringLiteral("C:\\cur"); }
    // 11 here and 12 in treeBytes: two methods with the same signature must give different
    // numbers, or a swap would go unseen in the answers.
    std::optional<quint64> freeBytes(const QString& p) const override { return note("freeBytes " + p), 11u; }
    std::optional<quint64> treeBytes(const QString& p) const override { return note("treeBytes " + p), 12u; }
};

// The names carry "loop." in front because Files has methods of the same names, and because the
// loop's records share one list with those of RecTrees.
struct RecLoop : TreeLoop {
    bool makeFolder(qsizetype i, Failure* e) override { return note(QStringLiteral("loop.makeFolder %1").arg(i)), put(e, QStringLiteral("l1")), false; }
    // True although makeFolder answers false: the recorder keeps no state, and the differing
    // answers only help to tell the two apart.
    bool madeFolder(qsizetype i) const override { return note(QStringLiteral("loop.madeFolder %1").arg(i)), true; }
    bool copyFile(qsizetype i, Failure* e, const std::function<void()>& y) override
    {
        // Recorded before the callback runs, so anything the callback noted would come after this
        // entry.
        note(QStringLiteral("loop.copyFile %1").arg(i));
        if (y)
            y();
        return put(e, QStringLiteral("l2")), false;
    }
    bool deleteFile(qsizetype i, Failure* e) override { return note(QStringLiteral("loop.deleteFile %1").arg(i)), put(e, QStringLiteral("l3")), false; }
    bool removeFolder(qsizetype i, Failure* e) override { return note(QStringLiteral("loop.removeFolder %1").arg(i)), put(e, QStringLiteral("l4")), false; }
    QString folderTarget(qsizetype i) const override { return note(QStringLiteral("loop.folderTarget %1").arg(i)), QStringLiteral("F"); }
    QString fileTarget(qsizetype i) const override { return note(QStringLiteral("loop.fileTarget %1").arg(i)), QStringLiteral("f"); }
};

// The tree is neither read nor filled. What is checked is the root, the two paths, the callback
// and the failure.
struct RecTrees : TreeWalk {
    bool scan(const QString& root, ScannedTree&, const std::function<void()>& after) override
    {
        note("scan " + root);
        // Run exactly once per scan, which the test counts as one visit.
        if (after)
            after();
        return true;
    }
    std::unique_ptr<TreeLoop> loop(const ScannedTree&, const QString& a, const QString& b, Failure* e) override
    {
        note("loop " + a + " " + b);
        // Filled even though a loop is returned, so the test can see the out-value come through
        // beside a good result.
        put(e, QStringLiteral("no error"));
        // A fresh recorder for each call, owned by the caller. It needs no link back to this
        // object, since it writes to the shared list.
        return std::make_unique<RecLoop>();
    }
};

// The writing methods fail with "r1" to "r3", the reading ones succeed, in the same manner as
// RecFiles.
struct RecRegistry : Registry {
    bool createKey(const QString& k, Failure* e) override { return note("createKey " + k), put(e, QStringLiteral("r1")), false; }
    bool keyExists(const QString& k) const override { return note("keyExists " + k), true; }
    bool setValue(const QString& k, const QString& n, const RegValue& v, Failure* e) override
    {
        // Key and name are filled in together by the two-argument arg(), then the type as a number
        // and the data as text: key K, name n, REG_SZ and "v" give "setValue K n 1 v".
        note(QStringLiteral("setValue %1 %2 %3 %4").arg(k, n).arg(v.type).arg(QString::fromLatin1(v.data)));
        return put(e, QStringLiteral("r2")), false;
    }
    std::optional<RegValue> queryValue(const QString& k, const QString& n) const override
    {
        return note("queryValue " + k + " " + n), RegValue{REG_DWORD, "abcd"};
    }
    bool setValues(const QString& k, const QList<NamedValue>& values, QList<FileError>* failed) override
    {
        // Only the number of values is recorded; their names and data are not. The first name is
        // handed back in the failure below.
        note(QStringLiteral("setValues %1 %2").arg(k).arg(values.size()));
        // first() needs a list that is not empty, so a caller who passes a failure list must pass
        // at least one value.
        if (failed)
            failed->append({values.first().name, {}, QStringLiteral("r3")});
        return false;
    }
};

// Five getters of the same type, each with its own letter, so that one wired to another's folder
// shows up.
struct RecPlaces : Places {
    QString windowsFolder() const override { return note("windowsFolder"), QStringLiteral("W"); }
    QString systemFolder() const override { return note("systemFolder"), QStringLiteral("S"); }
    QString desktopFolder() const override { return note("desktopFolder"), QStringLiteral("D"); }
    QString programsFolder() const override { return note("programsFolder"), QStringLiteral("P"); }
    QString localAppData() const override { return note("localAppData"), QStringLiteral("L"); }
    bool addFontResource(const QString& p) override { return note("addFontResource " + p), true; }
};

struct RecColors : Colors {
    Rgb background() const override { return note("background"), Rgb{1, 2, 3}; }
    bool setBackground(const Rgb& c) override { return note(QStringLiteral("setBackground %1 %2 %3").arg(c.r).arg(c.g).arg(c.b)), true; }
};

// The numbers 3, 4711 and 99 differ, so exit code, pid and start time cannot stand in for one
// another.
struct RecHandle : ProgramHandle {
    bool started() const override { return note("started"), true; }
    // Filled member by member in the order of Failure; the test looks at "why", the detail.
    Failure error() const override { return note("error"), Failure{Reason::ProgramNotStarted, "p", {}, "why", Reason::None, {}}; }
    bool finished() const override { return note("finished"), true; }
    int exitCode() const override { return note("exitCode"), 3; }
    bool anyRunning() const override { return note("anyRunning"), true; }
    qint64 pid() const override { return note("pid"), 4711; }
    quint64 startTime() const override { return note("startTime"), 99; }
};

struct RecPrograms : Programs {
    // Made once and handed out by both start methods. The test compares against this very pointer.
    std::shared_ptr<ProgramHandle> handle = std::make_shared<RecHandle>();
    std::shared_ptr<ProgramHandle> startCommandLine(const QString& c) override { return note("startCommandLine " + c), handle; }
    std::shared_ptr<ProgramHandle> start(const QString& p, const QStringList& a) override
    {
        // Joined with a bar, not a space, so the borders between arguments stay visible: {"x y",
        // "z"} gives "x y|z", while {"x", "y z"} would give "x|y z".
        return note("start " + p + " " + a.join('|')), handle;
    }
    bool openUrl(const QString& u) override { return note("openUrl " + u), true; }
    QList<qint64> processesUsing(const QString& f) const override { return note("processesUsing " + f), QList<qint64>{5, 6}; }
    // Both numbers are recorded in order, so a base that swapped pid and time would be seen.
    bool stillRunning(qint64 pid, quint64 t) const override { return note(QStringLiteral("stillRunning %1 %2").arg(pid).arg(t)), true; }
};

struct RecSound : Sound {
    void play(const QString& p) override { note("play " + p); }
    void beep() override { note("beep"); }
};

struct RecClipboard : Clipboard {
    void setText(const QString& t) override { note("setText " + t); }
};

struct RecWaits : Waits {
    // The listener itself is dropped, never called; the record says only whether it was empty. The
    // answer is always an empty listener.
    Listener listen(Listener l) override { return note(l ? "listen" : "listen none"), Listener{}; }
    // Of the step, only its place is recorded, so the test says nothing about the other members.
    void tell(const WaitStep& s) override { note("tell " + s.place); }
};

}  // namespace

// Each test wraps a recorder in its base, calls the base, checks the answers on the spot and
// compares the whole call list at the end. An extra, missing or doubled call fails there even when
// the answers were right.
class TestForwarding : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before each test function. Without it the records of one test would
    // still be in the list when the next one compares it.
    void init() { calls.clear(); }

    void paths()
    {
        // Declared before the base that is built on it, and so destroyed after it.
        RecPaths inner;
        ForwardingPaths fwd(inner);
        // The calls go through the interface, as a user of the platform would make them, so they
        // reach the base by virtual dispatch.
        Paths& p = fwd;
        QCOMPARE(p.prefix(), QStringLiteral("/p"));
        QVERIFY(p.prefixExists());
        QVERIFY(p.ensurePrefix());
        QCOMPARE(p.toUnix("c:\\a"), QStringLiteral("/u"));
        QCOMPARE(p.toWindows("/b"), QStringLiteral("C:\\w"));
        QCOMPARE(calls, (QStringList{"prefix", "prefixExists", "ensurePrefix", "toUnix c:\\a", "toWindows /b"}));
    }

    void files()
    {
        RecFiles inner;
        ForwardingFiles fwd(inner);
        Files& f = fwd;
        Failure e;
        // Starts as the opposite of what the recorder writes; a lost pointer would leave it false.
        bool ok = false;
        int yields = 0;
        QVERIFY(f.exists("x"));
        QVERIFY(f.isFolder("x"));
        // value(0) gives a default Entry when the list is empty, so a lost answer fails the
        // comparison instead of stopping the program on a bad index.
        QCOMPARE(f.list("x\\*.*", ListWhat::Folders, true, &ok).value(0).name, QStringLiteral("a.txt"));
        QVERIFY(ok);
        QVERIFY(f.attributes("x").system);
        QCOMPARE(f.fileDate("x")->toSecsSinceEpoch(), 1000);
        // The left side of && runs first, so e is filled before its detail is read. The same e
        // serves the later calls too: as the words differ every time, a call that left it alone
        // would show the previous ones.
        QVERIFY(!f.makeFolder("m", &e) && e.detail == "e1");
        QVERIFY(!f.removeFolder("r", &e) && e.detail == "e2");
        QVERIFY(!f.rename("a", "b", &e) && e.detail == "e3");
        QVERIFY(!f.copyFile("a", "b", &e, [&] { ++yields; }) && e.detail == "e4");
        QCOMPARE(yields, 1);
        QVERIFY(!f.deleteFile("d", &e) && e.detail == "e5");
        QList<FileError> failures;
        // The pattern is passed as it stands; the base must not expand or split it.
        QCOMPARE(f.deleteByPattern("p\\*.tmp", &failures), 7);
        QCOMPARE(failures.value(0).said, QStringLiteral("e6"));
        QCOMPARE(*f.readFile("rf", 42), QByteArray("data"));
        QCOMPARE(*f.readHead("rh", 43), QByteArray("head"));
        QVERIFY(!f.writeFile("w", "xyz", &e) && e.detail == "e7");
        QVERIFY(!f.setExecutable("s", &e) && e.detail == "e8");
        f.sync("y");
        f.setCurrentFolder("c");
        QCOMPARE(f.currentFolder(), QStringLiteral("C:\\cur"));
        QCOMPARE(f.freeBytes("fb"), std::optional<quint64>(11));
        QCOMPARE(f.treeBytes("tb"), std::optional<quint64>(12));
        // Compared as one list, so the order counts as well. It follows the calls above one to
        // one.
        QCOMPARE(calls, (QStringList{"exists x", "isFolder x", "list x\\*.* 1 1", "attributes x", "fileDate x",
                                     "makeFolder m", "removeFolder r", "rename a b", "copyFile a b", "deleteFile d",
                                     "deleteByPattern p\\*.tmp", "readFile rf 42", "readHead rh 43", "writeFile w xyz",
                                     "setExecutable s", "sync y", "setCurrentFolder c", "currentFolder",
                                     "freeBytes fb", "treeBytes tb"}));
    }

    // The default arguments of a base are the interface's own.
    void filesDefaults()
    {
        RecFiles inner;
        ForwardingFiles fwd(inner);
        // Called on the base's own type on purpose. Default arguments are chosen by the static
        // type, so through a Files& the interface's defaults would be used and those of the base
        // never tried.
        fwd.list("x", ListWhat::Both);
        fwd.readFile("rf");
        // 2 is ListWhat::Both and 0 means no hidden entries. The limit is taken from the constant,
        // so a new value there needs no change here.
        QCOMPARE(calls, (QStringList{"list x 2 0", QStringLiteral("readFile rf %1").arg(Files::kReadLimit)}));
    }

    void trees()
    {
        RecTrees inner;
        ForwardingTrees fwd(inner);
        TreeWalk& t = fwd;
        ScannedTree tree;
        int visits = 0, yields = 0;
        // The tree is empty and stays so with this recorder; it is there to satisfy the signature.
        QVERIFY(t.scan("C:\\root", tree, [&] { ++visits; }));
        QCOMPARE(visits, 1);
        Failure e;
        std::unique_ptr<TreeLoop> loop = t.loop(tree, "C:\\a", "C:\\b", &e);
        QCOMPARE(e.detail, QStringLiteral("no error"));
        QVERIFY(loop);
        // The base's loop over the inner one forwards too.
        ForwardingTreeLoop l(std::move(loop));
        // The forwarding loop now owns the inner one, and the moved-from pointer is null. The
        // indices from here on are different for each method, so an index that got lost or mixed
        // up shows in the record.
        QVERIFY(!l.makeFolder(1, &e) && e.detail == "l1");
        QVERIFY(l.madeFolder(7));
        QVERIFY(!l.copyFile(2, &e, [&] { ++yields; }) && e.detail == "l2");
        QCOMPARE(yields, 1);
        QVERIFY(!l.deleteFile(3, &e) && e.detail == "l3");
        QVERIFY(!l.removeFolder(4, &e) && e.detail == "l4");
        QCOMPARE(l.folderTarget(5), QStringLiteral("F"));
        QCOMPARE(l.fileTarget(6), QStringLiteral("f"));
        // The two calls on the trees come first, then those on the loop, all in one list.
        QCOMPARE(calls, (QStringList{"scan C:\\root", "loop C:\\a C:\\b", "loop.makeFolder 1", "loop.madeFolder 7", "loop.copyFile 2",
                                     "loop.deleteFile 3", "loop.removeFolder 4", "loop.folderTarget 5",
                                     "loop.fileTarget 6"}));
    }

    void registry()
    {
        RecRegistry inner;
        ForwardingRegistry fwd(inner);
        Registry& r = fwd;
        Failure e;
        QVERIFY(!r.createKey("K", &e) && e.detail == "r1");
        QVERIFY(r.keyExists("K"));
        QVERIFY(!r.setValue("K", "n", RegValue{REG_SZ, "v"}, &e) && e.detail == "r2");
        const std::optional<RegValue> v = r.queryValue("K", "n");
        // The optional is tested before it is read, so a lost answer fails the check and is not
        // dereferenced.
        QVERIFY(v && v->type == REG_DWORD && v->data == "abcd");
        QList<FileError> failed;
        // Two values in, one failure out: the size in the record and the size of the failure list
        // cannot be confused.
        QVERIFY(!r.setValues("K", {NamedValue{"a", RegValue{REG_SZ, "1"}}, NamedValue{"b", RegValue{REG_SZ, "2"}}},
                             &failed));
        // A failed QCOMPARE leaves the test function, so first() below is not reached on an empty
        // list.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().said, QStringLiteral("r3"));
        QCOMPARE(calls, (QStringList{"createKey K", "keyExists K", "setValue K n 1 v", "queryValue K n",
                                     "setValues K 2"}));
    }

    void places()
    {
        RecPlaces inner;
        ForwardingPlaces fwd(inner);
        Places& p = fwd;
        // Five different letters expected for five different getters; the call list then shows
        // that none was asked twice.
        QCOMPARE(p.windowsFolder(), QStringLiteral("W"));
        QCOMPARE(p.systemFolder(), QStringLiteral("S"));
        QCOMPARE(p.desktopFolder(), QStringLiteral("D"));
        QCOMPARE(p.programsFolder(), QStringLiteral("P"));
        QCOMPARE(p.localAppData(), QStringLiteral("L"));
        QVERIFY(p.addFontResource("f.ttf"));
        QCOMPARE(calls, (QStringList{"windowsFolder", "systemFolder", "desktopFolder", "programsFolder",
                                     "localAppData", "addFontResource f.ttf"}));
    }

    void colors()
    {
        RecColors inner;
        ForwardingColors fwd(inner);
        Colors& c = fwd;
        // The extra parentheses keep the macro from taking the commas inside the braces as borders
        // between its own arguments. The lists in the other tests are wrapped for the same reason.
        QCOMPARE(c.background(), (Rgb{1, 2, 3}));
        QVERIFY(c.setBackground({7, 8, 9}));
        QCOMPARE(calls, (QStringList{"background", "setBackground 7 8 9"}));
    }

    void programs()
    {
        RecPrograms inner;
        ForwardingPrograms fwd(inner);
        Programs& p = fwd;
        // Compares pointers: the base must hand back the inner part's own handle, not a copy or a
        // wrapper.
        QCOMPARE(p.startCommandLine("a b"), inner.handle);
        // The first argument holds a space, so the record shows whether the list arrived as two
        // arguments: "x y|z".
        QCOMPARE(p.start("prog", {"x y", "z"}), inner.handle);
        QVERIFY(p.openUrl("http://a"));
        QCOMPARE(p.processesUsing("/f"), (QList<qint64>{5, 6}));
        QVERIFY(p.stillRunning(10, 20));
        QCOMPARE(calls, (QStringList{"startCommandLine a b", "start prog x y|z", "openUrl http://a",
                                     "processesUsing /f", "stillRunning 10 20"}));
    }

    void programHandle()
    {
        // Nothing else holds this recorder, so the base has to keep it alive through its shared
        // pointer for the calls below.
        ForwardingProgramHandle h(std::make_shared<RecHandle>());
        QVERIFY(h.started());
        QCOMPARE(h.error().detail, QStringLiteral("why"));
        QVERIFY(h.finished());
        QCOMPARE(h.exitCode(), 3);
        QVERIFY(h.anyRunning());
        QCOMPARE(h.pid(), qint64(4711));
        QCOMPARE(h.startTime(), quint64(99));
        QCOMPARE(calls, (QStringList{"started", "error", "finished", "exitCode", "anyRunning", "pid", "startTime"}));
    }

    void soundAndClipboard()
    {
        RecSound sound;
        RecClipboard clip;
        // Two bases over two recorders write to one list, so the order across both is checked too.
        ForwardingSound s(sound);
        ForwardingClipboard c(clip);
        s.play("c:\\a.wav");
        s.beep();
        c.setText("t");
        QCOMPARE(calls, (QStringList{"play c:\\a.wav", "beep", "setText t"}));
    }

    void waits()
    {
        RecWaits inner;
        ForwardingWaits w(inner);
        w.listen([](const WaitStep&) {});
        // An empty listener must arrive empty. Had the base wrapped it in a function of its own,
        // the record would say "listen" and not "listen none".
        w.listen({});
        // Only "korak" comes back in the record.
        w.tell({WaitStep::What::PrefixSetUp, "korak"});
        QCOMPARE(calls, (QStringList{"listen", "listen none", "tell korak"}));
    }
};

// A main without a GUI, so the test runs with no display. The .moc file is included below because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestForwarding)
#include "tst_forwarding.moc"
