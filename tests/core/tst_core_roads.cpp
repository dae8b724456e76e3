// Every road of the run core, driven through a scripted front end with the
// core alone (no window library, no display): the ids it says, what it asks
// of the front end, and the typed outcome. A run killed at a journal line is
// resumed the way a later start resumes it.
#include "ScriptedFront.h"
#include "TestEnv.h"

#include "CoreWorkstation.h"
#include "platform/Forwarding.h"
#include "run/Catalogue.h"
#include "run/GenerationNames.h"
#include "run/Journal.h"
#include "run/Resume.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QtTest>

using run::Outcome;
using run::Road;
using run::Say;
using run::UpgradeType;

Q_DECLARE_METATYPE(run::Road)
Q_DECLARE_METATYPE(run::Outcome)
Q_DECLARE_METATYPE(run::UpgradeType)
Q_DECLARE_METATYPE(std::optional<run::UpgradeType>)
Q_DECLARE_METATYPE(QList<run::Say>)

namespace {

// The ids by name: what a failure shows, and a comparison that never hands
// memcmp the null data of two empty lists (QList's own == of an enum does).
QStringList ids(const QList<Say>& said)
{
    QStringList out;
    for (Say id : said)
        out << QString::fromLatin1(QMetaEnum::fromType<Say>().valueToKey(int(id)));
    return out;
}

// A kill at a journal line: the run unwinds there, leaving the journal and
// the workstation as they were at that line.
struct Killed {};

// A workstation on the test's own prefix, the medium of the build.
struct Box {
    TestEnv env;
    // The package's Windows programs (the database tool) go to a stand-in
    // Wine that only records its call.
    const QString wine = env.writeRecorder(QStringLiteral("wine"));
    platform::CoreWorkstation core;
    platform::Workstation ws = core.ws();
    // As the program does at its start: the launcher's own folder (the
    // journal's place) is there.
    const bool prepared = ws.paths->ensurePrefix();
    QString aPath = ws.paths->toWindows(QStringLiteral(TARVEL_MEDIUM_DIR));
    scripted::Talk talk{ws};
    scripted::Roads roads{ws, talk, aPath};

    QString c(const QString& rel) const { return env.driveC() + '/' + rel; }

    // A first installation, its words forgotten.
    bool install()
    {
        const Outcome o = run::travel(Road::Install, ws, roads, roads.settings());
        if (o != Outcome::Done)
            qWarning("the installation ended otherwise: %s", qPrintable(talk.texts.join(QStringLiteral(" | "))));
        talk.clear();
        roads.asked.clear();
        return o == Outcome::Done;
    }
};

// The files of drive C refuse to remove what lies under one folder, as a
// system refuses a user without the right (which root would not see).
class Unremovable : public platform::ForwardingFiles {
public:
    Unremovable(platform::Files& inner, QString folder) : ForwardingFiles(inner), folder_(std::move(folder)) {}
    bool removeFolder(const QString& p, platform::Failure* e) override
    {
        return refused(p, e) ? false : ForwardingFiles::removeFolder(p, e);
    }
    bool deleteFile(const QString& p, platform::Failure* e) override
    {
        return refused(p, e) ? false : ForwardingFiles::deleteFile(p, e);
    }

private:
    bool refused(const QString& p, platform::Failure* e) const
    {
        if (!p.startsWith(folder_, Qt::CaseInsensitive))
            return false;
        if (e)
            *e = {platform::Reason::FileNotDeleted, p, {}, QStringLiteral("Operation not permitted"), {}, {}};
        return true;
    }
    QString folder_;
};

// Settings files that cannot be carried over.
class NoSettingsCopy : public platform::ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;
    bool copyFile(const QString& from, const QString& to, platform::Failure* e, const std::function<void()>& y) override
    {
        if (from.startsWith(QStringLiteral("C:\\1tarvel\\prog\\security\\"), Qt::CaseInsensitive) &&
            from.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive)) {
            if (e)
                *e = {platform::Reason::FileNotCopied, from, {}, QStringLiteral("Input/output error"), {}, {}};
            return false;
        }
        return ForwardingFiles::copyFile(from, to, e, y);
    }
};

}  // namespace

class tst_core_roads : public QObject {
    Q_OBJECT
private slots:
    void roads_data();
    void roads();
    void service_data();
    void service();
    void resume_data();
    void resume();
    void afterResume_data();
    void afterResume();
    void doneWithProblemsIsNoSuccess();
    void notCarriedNamesTheOldestOnlyWhenThere_data();
    void notCarriedNamesTheOldestOnlyWhenThere();
    void questionsHaveTheirButtons();
};

void tst_core_roads::roads_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("terms");
    QTest::addColumn<std::optional<UpgradeType>>("type");
    QTest::addColumn<QString>("password");   // typed ("": the medium's own; "-": the window cancelled)
    QTest::addColumn<QList<Say>>("no");      // the questions answered No
    QTest::addColumn<QList<Say>>("said");    // every id the core said, in order
    QTest::addColumn<QStringList>("asked");  // what the road asked of the front end
    QTest::addColumn<Outcome>("outcome");

    using L = QList<Say>;
    const std::optional<UpgradeType> plain = UpgradeType::Plain;
    QTest::newRow("menu install") << Road::MenuInstall << false << true << plain << "" << L{}
                                  << L{Say::ConfirmInstall} << QStringList{"terms", "changes"} << Outcome::Done;
    QTest::newRow("menu install, question refused")
        << Road::MenuInstall << false << true << plain << "" << L{Say::ConfirmInstall} << L{Say::ConfirmInstall}
        << QStringList{} << Outcome::CalledOff;
    QTest::newRow("menu install, terms refused") << Road::MenuInstall << false << false << plain << "" << L{}
                                                 << L{Say::ConfirmInstall} << QStringList{"terms"}
                                                 << Outcome::CalledOff;
    QTest::newRow("menu install over the package")
        << Road::MenuInstall << true << true << plain << "" << L{}
        << L{Say::ConfirmInstall, Say::ConfirmReinstall, Say::Done} << QStringList{"terms", "changes"}
        << Outcome::Done;
    QTest::newRow("menu install over the package, reinstall refused")
        << Road::MenuInstall << true << true << plain << "" << L{Say::ConfirmReinstall}
        << L{Say::ConfirmInstall, Say::ConfirmReinstall} << QStringList{"terms"} << Outcome::CalledOff;
    QTest::newRow("install over the package") << Road::Install << true << true << plain << "" << L{}
                                              << L{Say::AlreadyInstalled} << QStringList{} << Outcome::Refused;
    QTest::newRow("reinstall without the package") << Road::Reinstall << false << true << plain << "" << L{}
                                                   << L{Say::NotInstalled} << QStringList{} << Outcome::Refused;
    QTest::newRow("reinstall") << Road::Reinstall << true << true << plain << "" << L{}
                               << L{Say::ConfirmInstall, Say::ConfirmReinstall, Say::Done}
                               << QStringList{"terms", "changes"} << Outcome::Done;
    QTest::newRow("upgrade without the package") << Road::Upgrade << false << true << plain << "" << L{}
                                                 << L{Say::NotInstalled} << QStringList{} << Outcome::Refused;
    QTest::newRow("menu upgrade, type 0") << Road::MenuUpgrade << true << true << plain << "" << L{}
                                          << L{Say::ConfirmUpgrade, Say::Done} << QStringList{"type", "changes"}
                                          << Outcome::Done;
    // Types 1 and 2 end with the wait for the database tool (the stand-in
    // Wine ends at once).
    QTest::newRow("upgrade, type 1") << Road::Upgrade << true << true
                                     << std::optional<UpgradeType>(UpgradeType::AddOns) << "" << L{}
                                     << L{Say::ConfirmUpgrade, Say::Done, Say::DatabaseToolEnded}
                                     << QStringList{"type", "password", "changes"} << Outcome::Done;
    QTest::newRow("menu upgrade, type 2") << Road::MenuUpgrade << true << true
                                          << std::optional<UpgradeType>(UpgradeType::Development) << "" << L{}
                                          << L{Say::ConfirmUpgrade, Say::Done, Say::DatabaseToolEnded}
                                          << QStringList{"type", "password", "changes"} << Outcome::Done;
    QTest::newRow("upgrade, type 2, password window cancelled")
        << Road::Upgrade << true << true << std::optional<UpgradeType>(UpgradeType::Development) << "-" << L{}
        << L{} << QStringList{"type", "password"} << Outcome::CalledOff;
    QTest::newRow("upgrade, type 1, wrong password")
        << Road::Upgrade << true << true << std::optional<UpgradeType>(UpgradeType::AddOns) << "pogresna" << L{}
        << L{Say::PasswordWrong} << QStringList{"type", "password"} << Outcome::CalledOff;
    QTest::newRow("upgrade, type window called off")
        << Road::MenuUpgrade << true << true << std::optional<UpgradeType>() << "" << L{} << L{}
        << QStringList{"type"} << Outcome::CalledOff;
    QTest::newRow("upgrade, question refused") << Road::Upgrade << true << true << plain << ""
                                               << L{Say::ConfirmUpgrade} << L{Say::ConfirmUpgrade}
                                               << QStringList{"type"} << Outcome::CalledOff;
}

void tst_core_roads::roads()
{
    QFETCH(Road, road);
    QFETCH(bool, installed);
    QFETCH(QList<Say>, no);
    Box b;
    QVERIFY(b.prepared);
    if (installed)
        QVERIFY(b.install());
    QFETCH(bool, terms);
    QFETCH(std::optional<UpgradeType>, type);
    QFETCH(QString, password);
    b.roads.terms = terms;
    b.roads.type = type;
    b.roads.passwordGiven = password != "-";
    if (!password.isEmpty() && password != "-")
        b.roads.password = password;
    for (Say id : no)
        b.talk.answers.insert(id, false);

    const Outcome outcome = run::travel(road, b.ws, b.roads, b.roads.settings());
    QFETCH(QList<Say>, said);
    QCOMPARE(ids(b.talk.said), ids(said));
    QTEST(b.roads.asked, "asked");
    QTEST(outcome, "outcome");
    // The finish window comes at the end of a first installation only.
    const bool first = outcome == Outcome::Done && !installed && road != Road::Upgrade && road != Road::MenuUpgrade;
    QCOMPARE(b.talk.finishWindows, first ? 1 : 0);
    // ... told that the run went well: it named nothing it could not make.
    QCOMPARE(ids(b.talk.endings), ids(first ? QList<Say>{Say::Done} : QList<Say>{}));
    // Nothing of a run is left behind when it was not started.
    if (!b.roads.asked.contains("changes"))
        QCOMPARE(QFileInfo::exists(b.c("tarvel")), installed);
}

// "Za Servisere": the password, then setup started and kept. A wrong
// password and a cancel start nothing.
void tst_core_roads::service_data()
{
    QTest::addColumn<QString>("password");  // typed ("": the medium's own; "-": the window cancelled)
    QTest::addColumn<bool>("withSetup");    // the medium has its setup program
    QTest::addColumn<QList<Say>>("said");
    QTest::addColumn<Outcome>("outcome");

    using L = QList<Say>;
    QTest::newRow("wrong password") << "pogresna" << true << L{Say::PasswordWrong} << Outcome::CalledOff;
    QTest::newRow("cancelled") << "-" << true << L{} << Outcome::CalledOff;
    QTest::newRow("a medium without its setup program")
        << "" << false << L{Say::ServiceSetupNotStarted} << Outcome::SetupFailed;
}

void tst_core_roads::service()
{
    QFETCH(QString, password);
    QFETCH(bool, withSetup);
    Box b;
    if (!withSetup) {
        QVERIFY(QDir().mkpath(b.env.root() + "/medium"));
        b.roads.aPath = b.ws.paths->toWindows(b.env.root() + "/medium");
    }
    b.roads.passwordGiven = password != "-";
    if (!password.isEmpty() && password != "-")
        b.roads.password = password;

    QTEST(run::travel(Road::Service, b.ws, b.roads, b.roads.settings()), "outcome");
    QFETCH(QList<Say>, said);
    QCOMPARE(ids(b.talk.said), ids(said));
    QCOMPARE(b.roads.asked, QStringList{"password"});
    QVERIFY(!b.roads.kept);
    QVERIFY(b.roads.runs.isEmpty());
}

void tst_core_roads::resume_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("killAt");  // the journal line the run is killed at
    QTest::addColumn<QList<Say>>("said");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("package");  // C:\tarvel is there afterwards

    using L = QList<Say>;
    QTest::newRow("install before its setup ran")
        << Road::Install << "make c:\\TR99\\Uputstvo" << L{Say::InterruptedFound, Say::InterruptedUndone}
        << Outcome::FailedAfterChanges << false;
    QTest::newRow("install after setup") << Road::Install << "done setup" << L{Say::InterruptedFound}
                                         << Outcome::Done << true;
    QTest::newRow("upgrade after the rotation") << Road::Upgrade << "rotated"
                                                << L{Say::InterruptedFound, Say::InterruptedUndone}
                                                << Outcome::FailedAfterChanges << true;
    QTest::newRow("upgrade after setup") << Road::Upgrade << "done setup" << L{Say::InterruptedFound, Say::Done}
                                         << Outcome::Done << true;
    QTest::newRow("reinstall after setup") << Road::Reinstall << "done setup"
                                           << L{Say::InterruptedFound, Say::Done} << Outcome::Done << true;
}

void tst_core_roads::resume()
{
    QFETCH(Road, road);
    QFETCH(QString, killAt);
    Box b;
    if (road != Road::Install)
        QVERIFY(b.install());
    run::journalObserver() = [&](const QString& line) {
        if (line.compare(killAt, Qt::CaseInsensitive) == 0)
            throw Killed{};
    };
    bool killed = false;
    try {
        run::travel(road, b.ws, b.roads, b.roads.settings());
    } catch (const Killed&) {
        killed = true;
    }
    run::journalObserver() = nullptr;
    QVERIFY(killed);
    QVERIFY(run::loadJournal(*b.ws.paths).has_value());

    // A later start: the core finishes it or puts it back.
    b.talk.clear();
    const std::optional<Outcome> outcome = run::resumeInterrupted(b.ws, b.roads, b.aPath);
    QVERIFY(outcome);
    QTEST(*outcome, "outcome");
    QFETCH(QList<Say>, said);
    QCOMPARE(ids(b.talk.said), ids(said));
    QTEST(QFileInfo(b.c("tarvel")).isDir(), "package");
    QVERIFY(!run::loadJournal(*b.ws.paths).has_value());
    // A run killed before its setup was started says so, not that setup
    // made nothing.
    if (killAt.startsWith("make"))
        QVERIFY2(b.talk.texts.first().contains(run::part(run::Part::InstallNeverRan)), qPrintable(b.talk.texts.first()));
    // Nothing is left to resume at the next start.
    b.talk.clear();
    QVERIFY(!run::resumeInterrupted(b.ws, b.roads, b.aPath));
}

void tst_core_roads::afterResume_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<UpgradeType>("type");
    QTest::addColumn<int>("resumed");  // the journal's run (-1: none)
    QTest::addColumn<int>("resumedType");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<Say>("id");

    const int install = int(run::Run::Install), upgrade = int(run::Run::Upgrade),
              reinstall = int(run::Run::Reinstall);
    QTest::newRow("install finished by the resume")
        << Road::Install << UpgradeType::Plain << install << 0 << Outcome::Done << Say::ResumedNothingLeft;
    QTest::newRow("install taken back") << Road::Install << UpgradeType::Plain << install << 0
                                        << Outcome::FailedAfterChanges << Say::ResumedCommandAgain;
    QTest::newRow("install after an upgrade put back") << Road::Install << UpgradeType::Plain << upgrade << 0
                                                       << Outcome::FailedAfterChanges << Say::ResumedCommandAgain;
    QTest::newRow("upgrade finished, same type") << Road::Upgrade << UpgradeType::AddOns << upgrade << 1
                                                 << Outcome::NotAllCarried << Say::ResumedNothingLeft;
    QTest::newRow("upgrade finished, other type") << Road::Upgrade << UpgradeType::AddOns << upgrade << 0
                                                  << Outcome::Done << Say::ResumedCommandAgain;
    QTest::newRow("upgrade after an installation") << Road::Upgrade << UpgradeType::Plain << install << 0
                                                   << Outcome::Done << Say::ResumedCommandAgain;
    QTest::newRow("reinstall finished") << Road::Reinstall << UpgradeType::Plain << reinstall << 0
                                        << Outcome::DoneWithProblems << Say::ResumedNothingLeft;
    QTest::newRow("a probe put back") << Road::Upgrade << UpgradeType::Plain << -1 << 0 << Outcome::FailedAfterChanges
                                      << Say::ResumedCommandAgain;
}

void tst_core_roads::afterResume()
{
    QFETCH(Road, road);
    QFETCH(UpgradeType, type);
    QFETCH(int, resumed);
    QFETCH(int, resumedType);
    QFETCH(Outcome, outcome);
    run::Journal j;
    j.run = run::Run(resumed < 0 ? 0 : resumed);
    j.type = resumedType;
    const run::Message m = run::afterResume(road, type, resumed < 0 ? nullptr : &j, outcome);
    QTEST(m.id, "id");
    QVERIFY(m.console.contains(QStringLiteral("_Start ") + run::commandWord(road)));
}

// A run that ends with a problem never says "uspesno".
void tst_core_roads::doneWithProblemsIsNoSuccess()
{
    Box b;
    QVERIFY(b.install());
    Unremovable files(*b.ws.files, QStringLiteral("c:\\3tarvel"));
    platform::Workstation ws = b.ws;
    ws.files = &files;
    QVERIFY(QDir().mkpath(b.c("3tarvel/Prog")));
    QVERIFY(TestEnv::writeFile(b.c("3tarvel/Prog/stari.ini"), "x"));
    scripted::Roads roads(ws, b.talk, b.aPath);

    const Outcome outcome = run::travel(Road::Reinstall, ws, roads, roads.settings());
    QCOMPARE(outcome, Outcome::DoneWithProblems);
    QVERIFY(b.talk.said.contains(Say::OldestLeft));
    QCOMPARE(b.talk.said.last(), Say::DoneWithProblems);
    QVERIFY(!b.talk.said.contains(Say::Done));
    for (const QString& text : b.talk.texts)
        QVERIFY2(!text.contains(QStringLiteral("uspesno")), qPrintable(text));
    // No program holds it: the advice is about the right to delete, not
    // about programs to close.
    const QString left = b.talk.texts.at(b.talk.said.indexOf(Say::OldestLeft));
    QVERIFY2(left.contains(run::part(run::Part::OldestLeftNoPermission)), qPrintable(left));
    QVERIFY(!left.contains(run::part(run::Part::OldestLeftInUse)));
}

void tst_core_roads::notCarriedNamesTheOldestOnlyWhenThere_data()
{
    QTest::addColumn<bool>("generations");  // C:\1tarvel and C:\2tarvel before the upgrade
    QTest::newRow("no oldest generation") << false;
    QTest::newRow("an oldest generation") << true;
}

void tst_core_roads::notCarriedNamesTheOldestOnlyWhenThere()
{
    QFETCH(bool, generations);
    Box b;
    QVERIFY(b.install());
    if (generations) {
        QVERIFY(QDir().mkpath(b.c("1tarvel/Prog")));
        QVERIFY(QDir().mkpath(b.c("2tarvel/Prog")));
    }
    NoSettingsCopy files(*b.ws.files);
    platform::Workstation ws = b.ws;
    ws.files = &files;
    scripted::Roads roads(ws, b.talk, b.aPath);

    QCOMPARE(run::travel(Road::Upgrade, ws, roads, roads.settings()), Outcome::NotAllCarried);
    QCOMPARE(b.talk.said.last(), Say::NotAllCarried);
    QCOMPARE(QFileInfo(b.c("3tarvel")).isDir(), generations);
    QCOMPARE(b.talk.texts.last().contains(run::part(run::Part::OldestNotRemoved)), generations);
}

// Every question of the roads comes with "&Da" and "&Ne".
void tst_core_roads::questionsHaveTheirButtons()
{
    for (Say id : {Say::ConfirmInstall, Say::ConfirmUpgrade, Say::ConfirmReinstall}) {
        QVERIFY(run::say(id).question());
        QCOMPARE(run::say(id).icon, run::Icon::Question);
    }
    for (const run::Entry& e : run::entries())
        if (e.id != Say::ConfirmInstall && e.id != Say::ConfirmUpgrade && e.id != Say::ConfirmReinstall)
            QCOMPARE(e.buttons, run::Buttons::Ok);
}

QTEST_GUILESS_MAIN(tst_core_roads)
#include "tst_core_roads.moc"
