/*
 * Holds user-visible wording in two tables built on first use, whole messages keyed by Say and
 * shorter texts keyed by Part, and turns a key plus arguments into finished text. A message goes
 * from entries() through entry() to say(), which fills the window and the console wording from one
 * argument list. A Failure goes through reasonPart() to a Part and is filled from its own fields,
 * its cause first and then the sentence around it. fill() does the replacing of %1 to %9, and the
 * tables are not changed once built, so the calls may come in any order.
 */
#include "Catalogue.h"

#include "platform/Platform.h"

#include <QHash>

namespace run {

namespace {

using B = Buttons;
using I = Icon;

// Builds the message table, one row for each Say. A row fixes the icon, the buttons and the
// wording; what differs from run to run comes in through %1 to %9 when say() fills it. Several
// rows are a bare "%1": there the caller composes the whole body, for example out of parts joined
// by lines(), and the row contributes just the icon and the buttons.
QList<Entry> makeEntries()
{
    // A row reads: id, icon, buttons, window text, console text. An empty last field makes say()
    // use the window text on the console too; it is filled in where the window text speaks of menu
    // options, which a console user has to replace by a command such as "_Start upgrade". Both
    // wordings draw on the same arguments, so a number must mean the same thing in both, though
    // one of them may leave it out, as ResumedNothingLeft does with %1. Adjacent literals join
    // with nothing between them, so a piece must end with its own space or line break.
    QList<Entry> e = {
        {Say::ConfirmInstall, I::Question, B::YesNo, QStringLiteral("Da li ste sigurni da zelite da instalirate Tarvel 04?"), {}},
        {Say::ConfirmUpgrade, I::Question, B::YesNo,
         QStringLiteral("Da li ste sigurni da zelite da napravite UPGRADE Tarvel-a 04?"), {}},
        {Say::ConfirmReinstall, I::Question, B::YesNo,
         QStringLiteral("Program Tarvel 04 je vec instaliran !\n"
                        "Ako zelite da ga Upgrade-ujete pritisnite istoimenu opciju u glavnom meniju.\n"
                        "\n"
                        "Da li ste sigurni da zelite da reinstalirate Tarvel 04?"),
         QStringLiteral("Program Tarvel 04 je vec instaliran !\n"
                        "Za UPGRADE pokrenite: _Start upgrade\n"
                        "\n"
                        "Da li ste sigurni da zelite da reinstalirate Tarvel 04?")},
        {Say::NotInstalled, I::Information, B::Ok,
         QStringLiteral("Tarvel 04 nije instaliran !\n"
                        "Molim Vas pokrenite opciju 'Instalacija' iz glavnog menija programa !"),
         QStringLiteral("Tarvel 04 nije instaliran !\n"
                        "Za instalaciju pokrenite: _Start install --accept-terms")},
        {Say::NotInstalledAnymore, I::Information, B::Ok,
         QStringLiteral("Tarvel 04 nije instaliran !\n"
                        "Pokrenite opciju 'Instalacija' !"),
         QStringLiteral("Tarvel 04 nije instaliran !\n"
                        "Za instalaciju pokrenite: _Start install --accept-terms")},
        {Say::AlreadyInstalled, I::Exclamation, B::Ok,
         QStringLiteral("Program Tarvel 04 je vec instaliran !\n"
                        "Za reinstalaciju izaberite opciju 'Instalacija' iz glavnog menija."),
         QStringLiteral("Program Tarvel 04 je vec instaliran !\n"
                        "Za reinstalaciju pokrenite: _Start reinstall --accept-terms")},
        {Say::TermsNotAccepted, I::Exclamation, B::Ok,
         QStringLiteral("Uslovi koriscenja nisu prihvaceni; instalacija nije pokrenuta."),
         QStringLiteral("Instalacija nije pokrenuta: uslovi koriscenja nisu prihvaceni "
                        "(pokrenite komandu sa --accept-terms).")},
        {Say::PasswordWrong, I::Critical, B::Ok, QStringLiteral("POGRESNA SIFRA !\nPristup zabranjen !"), {}},
        {Say::PasswordFileUnreadable, I::Critical, B::Ok, QStringLiteral("Fajl sa sifrom nije moguce procitati !"), {}},
        {Say::ServiceSetupNotStarted, I::Critical, B::Ok, QStringLiteral("%1"), {}},
        {Say::ResumedNothingLeft, I::Information, B::Ok,
         QStringLiteral("Prekinuti posao je dovrsen; trazeno je time vec uradjeno."),
         QStringLiteral("Prekinuti posao je dovrsen; trazena komanda (%1) je time vec uradjena i nije ponovo "
                        "pokrenuta.")},
        {Say::ResumedCommandAgain, I::Information, B::Ok,
         QStringLiteral("Prekinuti posao je zavrsen; izaberite opciju ponovo."),
         QStringLiteral("Trazena komanda (%1) nije pokrenuta, jer je najpre zavrsen prekinuti posao; "
                        "pokrenite je ponovo.")},
        {Say::LocaleNotGenerated, I::Exclamation, B::Ok,
         QStringLiteral("Lokal %1 nije generisan na ovom racunaru. Programi paketa ipak rade sa kodnom stranom %2 "
                        "i posao se nastavlja.%3\nLokal dodaje administrator, tako da ostane i posle sledeceg "
                        "locale-gen: u /etc/locale.gen ukljucite red \"%4 UTF-8\" (uklonite \"# \" ispred njega) i "
                        "pokrenite sudo locale-gen."), {}},
        {Say::AnotherRunGoesOn, I::Exclamation, B::Ok,
         QStringLiteral("Instalacija ili UPGRADE Tarvel-a 04 je vec u toku !"), {}},

        {Say::CompanionExists, I::Information, B::Ok,
         QStringLiteral("Direktorijum C:\\TR99 vec postoji, molim Vas prvo ga obrisite rucno, a zatim pokrenite "
                        "instalaciju !"), {}},
        {Say::SetupMissing, I::Exclamation, B::Ok,
         QStringLiteral("Program za instalaciju nije pronadjen:\n%1\n"
                        "Instalacija je prekinuta; na racunaru nista nije promenjeno."), {}},
        {Say::JournalNotWritten, I::Exclamation, B::Ok,
         QStringLiteral("Zapis o toku nije moguce napraviti (%1).\nNista nije promenjeno."), {}},
        {Say::InterruptedElsewhere, I::Exclamation, B::Ok,
         QStringLiteral("Prethodni posao programa (instalacija, UPGRADE ili reinstalacija) nije zavrsen. "
                        "Zatvorite program i pokrenite ga ponovo: pri pokretanju ce biti dovrsen ili vracen, "
                        "a zatim pokrenite %1 !"), {}},
        {Say::FolderNotMade, I::Exclamation, B::Ok,
         QStringLiteral("Direktorijum %1 nije moguce napraviti.%2\nInstalacija je prekinuta.%3"), {}},
        {Say::SetupFailed, I::Exclamation, B::Ok, QStringLiteral("%1\n%2"), {}},
        {Say::SecurityMissing, I::Exclamation, B::Ok,
         QStringLiteral("Direktorijum C:\\Tarvel\\Prog\\Security nije pronadjen.\n"
                        "Alati zastite nece biti kopirani u C:\\TR99\\Security; instalacija se nastavlja."), {}},
        {Say::NotAllMade, I::Exclamation, B::Ok,
         QStringLiteral("Sledece stavke nije bilo moguce napraviti ili kopirati (ukupno %1):\n%2"), {}},
        {Say::ReadMeMissing, I::Exclamation, B::Ok, QStringLiteral("Fajl %1 nije pronadjen."), {}},
        {Say::ReadMeNotOpened, I::Exclamation, B::Ok, QStringLiteral("Fajl %1 nije moguce otvoriti.%2"), {}},

        {Say::PackageMissing, I::Exclamation, B::Ok,
         QStringLiteral("Tarvel 04 nije pronadjen u C:\\tarvel !\nPokrenite opciju 'Instalacija' !%1"),
         QStringLiteral("Tarvel 04 nije pronadjen u C:\\tarvel !\n"
                        "Za instalaciju pokrenite: _Start install --accept-terms%1")},
        {Say::ProbeLeft, I::Exclamation, B::Ok,
         QStringLiteral("Folder C:\\tarvel4 vec postoji, verovatno kao ostatak prekinute provere.\n"
                        "Proverite sta je u njemu, pa ga obrisite ili preimenujte, a zatim pokrenite %1 !"), {}},
        {Say::ShortOfSpace, I::Exclamation, B::Ok,
         QStringLiteral("Na disku C nema dovoljno prostora za %1: potrebno je oko %2, a slobodno je %3.\n"
                        "Oslobodite prostor na disku C pa ponovo pokrenite %1 !"), {}},
        {Say::InUseTest, I::Exclamation, B::Ok,
         QStringLiteral("Molim zatvorite sve programe vezane za Tarvel04 pa onda pokrenite %1 !"), {}},
        {Say::RenameRefused, I::Exclamation, B::Ok,
         QStringLiteral("Folder C:\\tarvel nije moguce preimenovati:\n%2\n"
                        "Proverite da li je disk C zasticen od upisa i da li imate dozvolu za izmene na njemu, "
                        "pa ponovo pokrenite %1 !"), {}},
        {Say::ProbeNotBack, I::Critical, B::Ok,
         QStringLiteral("Folder C:\\tarvel je tokom provere ostao pod imenom C:\\tarvel4 i nije ga moguce "
                        "vratiti !\n"
                        "Molim zatvorite sve programe vezane za Tarvel04, preimenujte C:\\tarvel4 u C:\\tarvel "
                        "pa onda pokrenite %1 !"), {}},
        {Say::ThreeGenerations, I::Exclamation, B::Ok,
         QStringLiteral("Postoje tri rezervne kopije (C:\\1tarvel, C:\\2tarvel, C:\\3tarvel). "
                        "Obrisite C:\\3tarvel pa ponovo pokrenite %1 !"), {}},
        {Say::NotCarriedInTheWay, I::Exclamation, B::Ok,
         QStringLiteral("Rezervna kopija %2 cuva podatke koje jedan raniji UPGRADE nije preneo (vidi %3), a %4 "
                        "kao najstariju rezervnu kopiju.\nPrenesite podatke navedene u %3 iz %2 (na primer "
                        "u C:\\tarvel), obrisite %3 pa ponovo pokrenite %1 !"), {}},
        {Say::RotationFailed, I::Exclamation, B::Ok,
         QStringLiteral("Folder C:\\tarvel nije moguce preimenovati u C:\\1tarvel, pa rezervna kopija ne bi "
                        "postojala.\n%2%3Proverite da li je disk C zasticen od upisa i da li imate dozvolu za "
                        "izmene na njemu, pa ponovo pokrenite %1 !"), {}},
        {Say::NotCarried, I::Exclamation, B::Ok, QStringLiteral("Nije moguce preneti %1 (%2):\n%3"), {}},
        {Say::AddOnsNotCopied, I::Exclamation, B::Ok, QStringLiteral("Nije moguce preneti %1 (%2):\n%3"), {}},
        {Say::OldestKept, I::Exclamation, B::Ok,
         QStringLiteral("Najstarija rezervna kopija C:\\3tarvel nije obrisana: u njoj su podaci koje jedan raniji "
                        "UPGRADE nije preneo (vidi C:\\3tarvel\\%1). Kada ih prenesete u C:\\tarvel, obrisite "
                        "taj fajl ili C:\\3tarvel."), {}},
        {Say::OldestLeft, I::Exclamation, B::Ok, QStringLiteral("%1"), {}},
        {Say::NotAllCarried, I::Exclamation, B::Ok,
         QStringLiteral("UPGRADE Tarvel-a 04 je zavrsen, ali nisu preneti svi podaci:\n%1"), {}},
        {Say::Done, I::Information, B::Ok, QStringLiteral("%1"), {}},
        {Say::DoneWithProblems, I::Exclamation, B::Ok, QStringLiteral("%1"), {}},
        {Say::DatabaseToolEnded, I::Information, B::Ok,
         QStringLiteral("Alat za nadogradnju baze (dastel.exe) je zavrsio rad posle %1 s%2."), {}},
        {Say::DatabaseToolRunning, I::Exclamation, B::Ok,
         QStringLiteral("Alat za nadogradnju baze (dastel.exe, proces %1) i posle %2 s jos radi; ostaje da radi. "
                        "Sledeci UPGRADE ili reinstalaciju pokrenite kada se zavrsi."), {}},
        {Say::DatabaseToolFailed, I::Exclamation, B::Ok,
         QStringLiteral("Alat za nadogradnju baze (dastel.exe) je zavrsio rad posle %1 s sa izlaznim kodom %2: "
                        "baza mozda nije nadogradjena. Pokrenite C:\\Tarvel\\Prog\\Security\\dastel.exe ponovo "
                        "ili pozovite servisera."), {}},
        {Say::DatabaseToolNotWaited, I::Information, B::Ok,
         QStringLiteral("Alat za nadogradnju baze (dastel.exe, proces %1) je pokrenut i radi; uz --tool-wait 0 "
                        "pokretac ne ceka njegov kraj. Sledeci UPGRADE ili reinstalaciju pokrenite kada se zavrsi."),
         {}},

        {Say::InterruptedFound, I::Information, B::Ok, QStringLiteral("%1"), {}},
        {Say::InterruptedUndone, I::Exclamation, B::Ok, QStringLiteral("%1"), {}},
        {Say::InterruptedLeft, I::Exclamation, B::Ok, QStringLiteral("%1"), {}},
    };
    return e;
}

// Builds the table of shorter texts: sentences that go into a message, window labels, console and
// status words, and the wording for platform failures. Different keys may hold equal words, as
// MainInstall and ConsoleRoadInstall do, so that one place can be reworded without touching the
// other. If a key were listed twice, the later text would replace the earlier one.
QHash<Part, QString> makeParts()
{
    // Many texts are fragments whose form depends on where they are put in. RunReinstall is
    // "reinstalaciju", the case needed after "Pokrenite", so RunAgain filled with it reads
    // "Pokrenite reinstalaciju ponovo."; pairs such as ResumeUpgradeFound and ResumeReinstallFound
    // are separate because the words around the noun change with its gender. Leading and trailing
    // spaces count as well: RotationNothingChanged ends with one so that a sentence can follow
    // directly, and LocaleNoAccentedNames begins with one. Trimming them would run two sentences
    // together.
    return {
        {Part::RunUpgrade, QStringLiteral("UPGRADE")},
        {Part::RunReinstall, QStringLiteral("reinstalaciju")},
        {Part::RunInstall, QStringLiteral("instalaciju")},
        {Part::SetupNotStarted, QStringLiteral("Program za instalaciju nije moguce pokrenuti !")},
        {Part::SetupMadeNoFolder,
         QStringLiteral("Program za instalaciju je zavrsen, a direktorijum C:\\Tarvel nije napravljen !")},
        {Part::SetupStillRuns, QStringLiteral("Program za instalaciju jos radi; sacekajte da se zavrsi.")},
        {Part::InstallForward,
         QStringLiteral("Program za instalaciju je napravio C:\\tarvel, pa ce instalacija sada biti zavrsena.")},
        {Part::InstallTakenBack,
         QStringLiteral("Program za instalaciju nije napravio C:\\tarvel, pa ce ono sto je instalacija "
                        "napravila (direktorijum C:\\TR99) biti uklonjeno.")},
        {Part::InstallNeverRan,
         QStringLiteral("Program za instalaciju nije ni pokrenut, pa ce ono sto je instalacija napravila "
                        "(direktorijum C:\\TR99) biti uklonjeno.")},
        {Part::TakenBackWhole,
         QStringLiteral("Sve sto je ova instalacija napravila (direktorijum C:\\TR99) je uklonjeno; "
                        "instalaciju mozete pokrenuti ponovo.")},
        {Part::TakenBackMediumGone,
         QStringLiteral("Direktorijum %1 nije uklonjen: disk sa kog je instalacija pokrenuta (%2) nije dostupan, "
                        "pa se ne zna koji su fajlovi u njemu njeni; obrisite ga rucno pre ponovne instalacije.")},
        {Part::TakenBackOthersInside,
         QStringLiteral("Direktorijum %1 nije uklonjen jer sadrzi i fajlove koje ova instalacija nije "
                        "napravila; obrisite ga rucno pre ponovne instalacije.")},
        {Part::KeptInOne, QStringLiteral("Originali su sacuvani u C:\\1tarvel.")},
        {Part::AddOnsStayed, QStringLiteral("Fajlovi su ostali na mediju.")},
        {Part::OldestNotRemoved, QStringLiteral("Najstarija rezervna kopija nije obrisana.")},
        {Part::NoteWritten,
         QStringLiteral("Sta nije preneto, zapisano je u C:\\1tarvel\\%1; dok taj fajl postoji, C:\\1tarvel se ne "
                        "brise kao najstarija kopija.")},
        {Part::NoteNotWritten,
         QStringLiteral("Belesku C:\\1tarvel\\%1 nije moguce upisati (%2); sacuvajte C:\\1tarvel sami pre "
                        "sledeceg UPGRADE-a.")},
        {Part::OldestLeftHead, QStringLiteral("Najstariju rezervnu kopiju C:\\3tarvel nije moguce potpuno obrisati.")},
        {Part::OldestLeftCount, QStringLiteral("U njoj je ostalo %1:")},
        {Part::OldestLeftInUse,
         QStringLiteral("Kopija je zadrzana; obrisite je kada zatvorite programe koji je koriste.")},
        {Part::OldestLeftNoPermission,
         QStringLiteral("Kopija je zadrzana: brisanje nije dozvoljeno (nemate dozvolu za izmene u C:\\3tarvel "
                        "ili je disk zasticen od upisa). Obrisite je rucno kao korisnik koji ima tu dozvolu.")},
        {Part::OldestLeftHidden,
         QStringLiteral("Kopija je zadrzana: u njoj su skriveni ili sistemski fajlovi, koje program ne brise. "
                        "Pregledajte ih, pa obrisite C:\\3tarvel rucno.")},
        {Part::AndMore, QStringLiteral("... i jos %1.")},
        {Part::UpgradeDone, QStringLiteral("Tarvel 04 je uspesno UPGRADE-ovan !")},
        {Part::ReinstallDone, QStringLiteral("Tarvel 04 je uspesno reinstaliran !")},
        {Part::UpgradeDoneWithProblems,
         QStringLiteral("UPGRADE Tarvel-a 04 je zavrsen, ali ne bez gresaka: pogledajte prethodne poruke !")},
        {Part::ReinstallDoneWithProblems,
         QStringLiteral("Reinstalacija Tarvel-a 04 je zavrsena, ali ne bez gresaka: pogledajte prethodne "
                        "poruke !")},
        {Part::PutBackUpgrade, QStringLiteral("Prethodna instalacija je vracena u C:\\tarvel; prekinuti UPGRADE "
                                              "nije zavrsen.")},
        {Part::PutBackReinstall, QStringLiteral("Prethodna instalacija je vracena u C:\\tarvel; prekinuta "
                                                "reinstalacija nije zavrsena.")},
        {Part::PutBackFailed,
         QStringLiteral("Prethodnu instalaciju nije moguce vratiti u C:\\tarvel:\n%1\nZapis o prekinutom "
                        "pokretanju je zadrzan; otklonite uzrok pa ponovo pokrenite program.")},
        {Part::SetupFolderAside,
         QStringLiteral("Ono sto je program za instalaciju napravio premesteno je u %1; mozete ga obrisati.")},
        {Part::RunAgain, QStringLiteral("Pokrenite %1 ponovo.")},
        {Part::WouldRemoveUpgrade, QStringLiteral("ovaj UPGRADE bi je obrisao")},
        {Part::WouldRemoveReinstall, QStringLiteral("ova reinstalacija bi je obrisala")},
        {Part::ResumeDamaged,
         QStringLiteral("Pronadjen je zapis prekinutog UPGRADE-a ili reinstalacije, ali ga nije moguce procitati.\n"
                        "Nista nije promenjeno. Proverite C:\\tarvel i rezervne kopije (C:\\1tarvel, C:\\2tarvel, "
                        "C:\\3tarvel), pa obrisite zapis (.tarvel04-journal u Wine prefiksu) i ponovo pokrenite "
                        "program !")},
        {Part::ResumeProbeLeft,
         QStringLiteral("Pronadjen je folder C:\\tarvel4, a C:\\tarvel ne postoji: provera pred prethodnim "
                        "UPGRADE-om ili reinstalacijom je prekinuta.\nC:\\tarvel4 ce biti vracen u C:\\tarvel.")},
        {Part::ResumeUpgradeFound, QStringLiteral("Pronadjen je prekinut UPGRADE Tarvel-a 04 (zapocet %1).")},
        {Part::ResumeReinstallFound,
         QStringLiteral("Pronadjena je prekinuta reinstalacija Tarvel-a 04 (zapoceta %1).")},
        {Part::ResumeProbeAfterCheck,
         QStringLiteral("Folder C:\\tarvel je ostao pod imenom C:\\tarvel4 posle provere na pocetku; bice vracen "
                        "u C:\\tarvel.")},
        {Part::ResumeSetupRunning,
         QStringLiteral("Program za instalaciju iz tog pokretanja jos radi; bice sacekano da zavrsi.")},
        {Part::ResumeUpgradeForward,
         QStringLiteral("Program za instalaciju je bio zavrsio; prenos podataka iz C:\\1tarvel ce sada biti "
                        "dovrsen.")},
        {Part::ResumeReinstallForward,
         QStringLiteral("Program za instalaciju je bio zavrsio; reinstalacija ce sada biti dovrsena.")},
        {Part::ResumePutBack,
         QStringLiteral("Program za instalaciju nije zavrsio posao, pa ce prethodna instalacija biti vracena u "
                        "C:\\tarvel.")},
        {Part::ResumeProbeBack,
         QStringLiteral("Prethodna instalacija je vracena u C:\\tarvel. Pokrenite UPGRADE ili reinstalaciju "
                        "ponovo.")},
        {Part::InstallFound, QStringLiteral("Pronadjena je prekinuta instalacija Tarvel-a 04.")},
        {Part::InstallUndone, QStringLiteral("Prekinuta instalacija je ponistena.")},
        {Part::PackageMissingKeptOne,
         QStringLiteral("Prethodna instalacija postoji kao C:\\1tarvel i ostaje sacuvana: 'Instalacija' pravi "
                        "novu instalaciju, a prethodnu mozete vratiti tako sto cete C:\\1tarvel preimenovati u "
                        "C:\\tarvel.")},
        {Part::SetupNothingChanged,
         QStringLiteral("Prethodna instalacija je vracena u C:\\tarvel; nista nije promenjeno.")},
        {Part::SetupLeftOnC,
         QStringLiteral("Prethodna instalacija je vracena u C:\\tarvel. Program za instalaciju je ostavio na "
                        "disku C: %1.")},
        {Part::SetupKeptOne, QStringLiteral("Prethodna instalacija je sacuvana kao C:\\1tarvel.")},
        {Part::RotationNothingChanged, QStringLiteral("Nista nije promenjeno. ")},
        {Part::ProbeBackFailed,
         QStringLiteral("Prethodnu instalaciju nije moguce vratiti u C:\\tarvel:\n%1\nProverite da li je disk C "
                        "zasticen od upisa i da li imate dozvolu za izmene na njemu, pa ponovo pokrenite UPGRADE !")},
        {Part::RestDone, QStringLiteral("Ostatak instalacije je zavrsen.")},
        {Part::PromptInstall, QStringLiteral("Pritisnite OK kako bi instalacija bila u potpunosti zavrsena !")},
        {Part::PromptUpgrade, QStringLiteral("Pritisnite 'OK' kako bi UPGRADE bio konacan !")},
        {Part::LocaleNoAccentedNames,
         QStringLiteral(" Dok lokal ne bude generisan, fajlovi cija imena imaju slova sa kvacicama ne mogu da se "
                        "naprave.")},
        {Part::PromptReinstall, QStringLiteral("Pritisnite 'OK' kako bi reinstalacija bila konacna !")},
        {Part::RotationNotBack, QStringLiteral("Rezervne kopije nije bilo moguce vratiti na svoja mesta. ")},

        {Part::InstallDone, QStringLiteral("Instalacija je uspesno okoncana !")},
        {Part::InstallDoneWithProblems, QStringLiteral("Instalacija je zavrsena, ali ne bez gresaka !")},
        {Part::RestartAdvice, QStringLiteral("Molim Vas Restartujte Vas kompjuter !")},

        {Part::ProductName, QStringLiteral("Tarvel 04")},
        {Part::FinishTitle, QStringLiteral("Instalacija - Zavrsetak")},
        {Part::FinishReadMe, QStringLiteral("&Pogledaj ProcitajMe.txt fajl")},
        {Part::FinishExit, QStringLiteral("&Izlaz")},
        {Part::TermsTitle, QStringLiteral("Upozorenje !")},
        {Part::TermsAccept, QStringLiteral("Prihvatam")},
        {Part::TermsPrint, QStringLiteral("&Stampaj...")},
        {Part::TermsConfirm, QStringLiteral("&Potvrdi")},
        {Part::TermsMissing, QStringLiteral("Dokument Upozorenje.htm nije pronadjen.")},
        {Part::PrintMenu, QStringLiteral("Print")},
        {Part::PrintNow, QStringLiteral("Stampaj")},
        {Part::PageSetup, QStringLiteral("Podesavanje stranice...")},
        {Part::PageSetupTitle, QStringLiteral("Podesavanje stranice")},
        {Part::PrintPreview, QStringLiteral("Prikaz pre stampe...")},
        {Part::PrintPreviewTitle, QStringLiteral("Prikaz pre stampe")},
        {Part::InstallTitle, QStringLiteral("Instalacija...")},
        {Part::InstallHeader, QStringLiteral("Instalacija Tarvel-a 04...")},
        {Part::MainTitle, QStringLiteral("Tarvel 04  - AutoRun")},
        {Part::MainInstall, QStringLiteral("Instalacija")},
        {Part::MainUpgrade, QStringLiteral("Upgrade")},
        {Part::MainService, QStringLiteral("Za Servisere")},
        {Part::MainAbout, QStringLiteral("O Programu")},
        {Part::MainExit, QStringLiteral("Izlaz")},
        {Part::ServiceTitle, QStringLiteral("Za servisere...")},
        {Part::ServicePrompt, QStringLiteral("&Unesite sifru : ")},
        {Part::ServiceOk, QStringLiteral("&OK")},
        {Part::ServiceCancel, QStringLiteral("O&dustani")},
        {Part::UpgradeTypeTitle, QStringLiteral("Tip UPGRADE-a...")},
        {Part::UpgradeTypeFrame, QStringLiteral(" Tip UPGRADE-a : ")},
        {Part::UpgradeTypePlain, QStringLiteral("Instalacija")},
        {Part::UpgradeTypeAddOns, QStringLiteral("Dodaci")},
        {Part::UpgradeTypeDevelopment, QStringLiteral("Razvoj")},
        {Part::UpgradeHeader, QStringLiteral("Upgrade Tarvel-a 04...")},
        {Part::ReinstallHeader, QStringLiteral("Reinstalacija Tarvel-a 04...")},
        {Part::OkButton, QStringLiteral("&Ok")},
        {Part::WaitTitle, QStringLiteral("Cekam...")},
        {Part::WaitText, QStringLiteral("Program za instalaciju jos radi...")},
        {Part::AboutTitle, QStringLiteral("O Programu...")},
        {Part::AboutLine, QStringLiteral("POSLOVNO KNJIGOVOTSTVENI PROGRAMSKI PAKET ZA WINDOWS OPERATIVNI SISTEM")},
        {Part::AboutDistributors, QStringLiteral("Ovlasceni zastupnici : ")},
        {Part::AboutMaker, QStringLiteral("Tim Tarvel AutoRun-a")},
        {Part::AboutCredits,
         QStringLiteral("Glavni meni i pokretanje sa medija\n"
                        "Instalacija, upgrade i reinstalacija\n"
                        "Kopiranje i brisanje stabla foldera\n"
                        "Servisni pristup i sifra medija\n"
                        "Slike, ikone i zvuci\n"
                        "Provera i testiranje")},
        {Part::AboutOk, QStringLiteral("OK")},
        {Part::SearchTitle, QStringLiteral("Trazim...")},
        {Part::SearchPreparing, QStringLiteral("Priprema procesa koji sledi...")},

        {Part::DataSettings, QStringLiteral("podesavanja")},
        {Part::DataBitmaps, QStringLiteral("bitmape")},
        {Part::DataDatabase, QStringLiteral("baza")},
        {Part::DataAddOns, QStringLiteral("dodaci")},
        {Part::FolderUnreadable, QStringLiteral("folder nije moguce procitati")},
        {Part::DatabaseUnreadable, QStringLiteral("direktorijum nije moguce procitati")},
        {Part::FolderContentsUnreadable, QStringLiteral("sadrzaj foldera nije moguce procitati")},
        {Part::ManualMissing, QStringLiteral("Uputstvo nije pronadjeno na disku.")},
        {Part::TreeNotWalked, QStringLiteral("Stablo nije moguce obici")},
        {Part::FolderNotMadeReason, QStringLiteral("Folder nije napravljen")},
        {Part::FileNotCopied, QStringLiteral("Fajl nije iskopiran u %1")},
        {Part::FileNotRemoved, QStringLiteral("Fajl nije obrisan")},
        {Part::FolderNotRemoved, QStringLiteral("Folder nije obrisan")},

        {Part::NoteHead, QStringLiteral("UPGRADE Tarvel-a 04 od %1 nije preneo sve podatke iz ovog foldera u C:\\tarvel:")},
        {Part::NoteWhich, QStringLiteral("Koji su to fajlovi, pise u dnevniku rada (launcher.log).")},
        {Part::NoteKeeps, QStringLiteral("Dok ovaj fajl postoji, ovaj folder se ne brise kao najstarija rezervna kopija.")},
        {Part::NoteRemove, QStringLiteral("Kada podatke prenesete u C:\\tarvel, obrisite ovaj fajl.")},

        {Part::ExitDone, QStringLiteral("zavrseno")},
        {Part::ExitFailed, QStringLiteral("neuspeh posle izmena (vidi launcher.log)")},
        {Part::ExitRefused, QStringLiteral("odbijeno, bez izmena")},
        {Part::ExitSetupFailed, QStringLiteral("program za instalaciju nije napravio C:\\Tarvel")},
        {Part::ExitToolRunning, QStringLiteral("zavrseno; alat za nadogradnju baze jos radi")},

        {Part::ConsoleStep, QStringLiteral("korak")},
        {Part::ConsoleProgress, QStringLiteral("napredak")},
        {Part::ConsoleInformation, QStringLiteral("informacija")},
        {Part::ConsoleExclamation, QStringLiteral("upozorenje")},
        {Part::ConsoleCritical, QStringLiteral("greska")},
        {Part::ConsoleQuestion, QStringLiteral("pitanje")},
        {Part::ConsoleNotice, QStringLiteral("poruka")},
        {Part::ConsoleAnswer, QStringLiteral("odgovor")},

        // the console's commands: usage, errors, status, regional repair
        {Part::ButtonYes, QStringLiteral("&Da")},
        {Part::ButtonNo, QStringLiteral("&Ne")},
        {Part::ConsoleRoadInstall, QStringLiteral("Instalacija")},
        {Part::ConsoleRoadUpgrade, QStringLiteral("Upgrade")},
        {Part::ReinstallTitle, QStringLiteral("Reinstalacija...")},
        {Part::UpgradeTitle, QStringLiteral("Upgrade...")},
        {Part::OldDatabaseTitle, QStringLiteral("Postavljanje stare baze...")},
        {Part::ConsoleUpgradeType, QStringLiteral("Tip UPGRADE-a... %1")},
        {Part::ConsoleTermsAccepted, QStringLiteral("uslovi koriscenja prihvaceni")},
        {Part::ConsoleSetupWait, QStringLiteral("ceka se kraj programa za instalaciju")},
        {Part::ConsoleSetupEnded, QStringLiteral("program za instalaciju je zavrsen: &Ok")},
        {Part::ConsoleNothingInterrupted, QStringLiteral("nema prekinutog pokretanja")},
        {Part::ConsoleEnd, QStringLiteral("kraj: izlazni kod %1 (%2)")},
        {Part::ToolWait, QStringLiteral("ceka se kraj alata za nadogradnju baze (dastel.exe), najduze %1 s")},
        {Part::ToolEnded, QStringLiteral("alat za nadogradnju baze je zavrsio rad")},
        {Part::ToolEndedCodeZero, QStringLiteral(", izlazni kod 0")},
        {Part::ToolCodeUnknown, QStringLiteral("nepoznat")},
        {Part::PrefixUnavailable, QStringLiteral("prefiks nije dostupan (%1): %2")},
        {Part::PasswordPrompt, QStringLiteral("Sifra")},
        {Part::PasswordNotGiven,
         QStringLiteral("sifra nije data (--password-file FAJL ili jedan red na standardnom ulazu)")},
        {Part::PasswordTooLong, QStringLiteral("sifra je duza od %1 bajtova")},
        {Part::PasswordInputUnreadable, QStringLiteral("sifru nije moguce procitati sa standardnog ulaza")},
        {Part::PasswordFileNotRead, QStringLiteral("fajl sa sifrom nije moguce procitati (%1): %2")},
        {Part::PasswordRefused, QStringLiteral("sifra nije prihvacena, UPGRADE je otkazan")},
        {Part::RunLogLost, QStringLiteral("dnevnik rada %1 nije moguce upisati (%2); rad se nastavlja bez njega")},

        {Part::Usage,
         QStringLiteral(
             "Upotreba:\n"
             "  %1                                   glavni meni (prozori)\n"
             "  %1 install --accept-terms            instalacija bez prozora\n"
             "  %1 reinstall --accept-terms          reinstalacija bez prozora\n"
             "  %1 upgrade [--type 0|1|2] [--password-file FAJL]\n"
             "                                         UPGRADE bez prozora; tip 0 Instalacija (podrazumevano),\n"
             "                                         1 Dodaci, 2 Razvoj; za tipove 1 i 2 sifra iz fajla\n"
             "                                         ili sa standardnog ulaza (nikad u komandnoj liniji)\n"
             "         [--tool-wait SEKUNDE]           tipovi 1 i 2 cekaju kraj alata za nadogradnju baze\n"
             "                                         najduze toliko (podrazumevano 3600; 0 ne ceka)\n"
             "  %1 status [--json]                   stanje radne stanice, bez izmena (JSON: jedan objekat)\n"
             "  %1 repair-regional                   vraca regionalna podesavanja instalacije ako su promenjena;\n"
             "                                         instalaciju zapisanu pod drugim lokalom premesta na\n"
             "                                         sr_RS.UTF-8@latin (podesavanja, zapis i precice)\n"
             "  %1 resume                           zavrsava ili vraca prekinuto pokretanje, nista drugo\n"
             "  %1 --help | --version\n"
             "\n"
             "Izlazni kodovi: 0 zavrseno; 1 neuspeh posle izmena; 2 odbijeno pre izmena;\n"
             "3 program za instalaciju nije pokrenut ili nije napravio C:\\Tarvel; 4 zavrseno, a alat za\n"
             "nadogradnju baze jos radi posle --tool-wait (ostaje da radi); 64 pogresni argumenti;\n"
             "128+N prekinuto signalom N (130 Ctrl+C, 143 SIGTERM, 129 SIGHUP).\n")},
        {Part::ArgUnknownOption, QStringLiteral("nepoznata opcija: %1")},
        {Part::ArgValueMissing, QStringLiteral("opciji nedostaje vrednost")},
        {Part::ArgHelpAlone, QStringLiteral("--help i --version se daju sami")},
        {Part::ArgCommandMissing,
         QStringLiteral("nedostaje komanda (install, upgrade, reinstall, status, repair-regional ili resume)")},
        {Part::ArgOneCommand, QStringLiteral("samo jedna komanda je dozvoljena")},
        {Part::ArgUnknownCommand, QStringLiteral("nepoznata komanda: %1")},
        {Part::ArgGivenTwice, QStringLiteral("opcija je data vise puta")},
        {Part::ArgTypeValue, QStringLiteral("--type mora biti 0, 1 ili 2")},
        {Part::ArgToolWaitRange, QStringLiteral("--tool-wait trazi broj sekundi od 0 do %1")},
        {Part::ArgPasswordFileName, QStringLiteral("--password-file trazi ime fajla")},
        {Part::ArgTermsOnlyInstall, QStringLiteral("--accept-terms vazi samo za install i reinstall")},
        {Part::ArgOnlyUpgradeTypes, QStringLiteral("%1 vazi samo za --type 1 i 2")},
        {Part::ArgOnlyUpgrade, QStringLiteral("%1 vazi samo za upgrade")},
        {Part::ArgOnlyStatus, QStringLiteral("--json vazi samo za status")},
        {Part::ArgStatusJsonOnly, QStringLiteral("status prima samo --json")},
        {Part::ArgNoOptions, QStringLiteral("%1 ne prima opcije")},

        {Part::StatusPrefix, QStringLiteral("prefiks")},
        {Part::StatusError, QStringLiteral("greska")},
        {Part::StatusMedium, QStringLiteral("medijum")},
        {Part::StatusMediumVersion, QStringLiteral("verzija na medijumu")},
        {Part::StatusInstalled, QStringLiteral("instaliran")},
        {Part::StatusInstalledVersion, QStringLiteral("instalirana verzija")},
        {Part::StatusGenerations, QStringLiteral("rezervne kopije")},
        {Part::StatusJournal, QStringLiteral("nezavrseno pokretanje")},
        {Part::StatusProgramsRunning, QStringLiteral("programi paketa u radu")},
        {Part::StatusRunGoesOn, QStringLiteral("pokretanje u toku")},
        {Part::StatusRegional, QStringLiteral("regionalna podesavanja")},
        {Part::StatusLocale, QStringLiteral("lokal paketa")},
        {Part::StatusLastRun, QStringLiteral("poslednje pokretanje")},
        {Part::StatusRunLog, QStringLiteral("dnevnik")},
        {Part::StatusYes, QStringLiteral("da")},
        {Part::StatusNo, QStringLiteral("ne")},
        {Part::StatusNone, QStringLiteral("nema")},
        {Part::StatusNoneFound, QStringLiteral("(nema)")},
        {Part::StatusUnknown, QStringLiteral("nepoznato")},
        {Part::StatusUnknownVersion, QStringLiteral("nepoznata")},
        {Part::StatusPrefixMissing, QStringLiteral("%1 (ne postoji)")},
        {Part::StatusNotFolder, QStringLiteral("%1: nije direktorijum")},
        {Part::StatusPrefixUnreadable, QStringLiteral("prefiks nije moguce procitati: %1")},
        {Part::StatusProcess, QStringLiteral("proces %1")},
        {Part::StatusProcesses, QStringLiteral("procesi %1")},
        {Part::StatusRegionalNotRecorded, QStringLiteral("nepoznata (instalacija ih nije zapisala)")},
        {Part::StatusRegionalUnreadable, QStringLiteral("nije moguce procitati (%1)")},
        {Part::StatusRegionalAsInstalled, QStringLiteral("kao pri instalaciji")},
        {Part::StatusRegionalChanged, QStringLiteral("promenjena (%1; vraca ih _Start repair-regional)")},
        {Part::StatusRegionalLocale, QStringLiteral("%1, lokal %2")},
        {Part::StatusCodePage, QStringLiteral("%1, kodna strana %2")},
        {Part::StatusLocaleNotGenerated, QStringLiteral(", nije generisan")},
        {Part::StatusLocaleStandIn, QStringLiteral(" (zamena: %1)")},
        {Part::StatusLocaleOther, QStringLiteral("; paket trazi %1, premesta ga _Start repair-regional")},
        {Part::StatusLastRunLine, QStringLiteral("%1, izlazni kod %2, %3")},

        {Part::RegionalNoPrefix,
         QStringLiteral("Prefiks %1 ne postoji: paket u njemu nije instaliran, pa nema regionalnih podesavanja "
                        "instalacije. Nista nije menjano.")},
        {Part::RegionalNoRecord,
         QStringLiteral("Nema zapisa o regionalnim podesavanjima instalacije (%1): paket nije instalirao ovaj "
                        "program, ili je instaliran starijom verzijom. Nista nije menjano.")},
        {Part::RegionalMoved,
         QStringLiteral("Instalacija je premestena sa lokala %1 na lokal %2 (kodna strana %3): regionalna "
                        "podesavanja (%4), zapis o njima i precice (%5).")},
        {Part::RegionalNoShortcuts, QStringLiteral("nema ih")},
        {Part::RegionalSame, QStringLiteral("Regionalna podesavanja su ista kao pri instalaciji; nista nije menjano.")},
        {Part::RegionalSameValues, QStringLiteral("Regionalna podesavanja su ista kao pri instalaciji.")},
        {Part::RegionalShortcutsRemade,
         QStringLiteral("Precice (%1) su ponovo napravljene tako da rade i ako lokal sr_RS.UTF-8@latin kasnije "
                        "nestane sa racunara.")},
        {Part::RegionalRepaired,
         QStringLiteral("Regionalna podesavanja su vracena na vrednosti instalacije (%1), lokal %2.")},

        {Part::RegistryRootUnknown, QStringLiteral("Nepoznat koren registra.")},
        {Part::WhyFolderNotMade, QStringLiteral("Nije moguce napraviti direktorijum %1: %3")},
        {Part::WhyFolderNotRemoved, QStringLiteral("Nije moguce obrisati direktorijum %1: %3")},
        {Part::WhyNotRenamed, QStringLiteral("Nije moguce preimenovati %1: %3")},
        {Part::WhyFileNotCopied, QStringLiteral("Nije moguce kopirati fajl %1: %3")},
        {Part::WhyFileNotDeleted, QStringLiteral("Nije moguce obrisati fajl %1: %3")},
        {Part::WhyFileNotWritten, QStringLiteral("Nije moguce upisati fajl %1: %3")},
        {Part::WhyModeNotSet, QStringLiteral("Nije moguce podesiti prava fajla %1: %3")},
        {Part::WhyFolderNotOpened, QStringLiteral("Nije moguce otvoriti direktorijum %1: %3")},
        {Part::WhyFileNotKept, QStringLiteral("%1: %3")},
        {Part::WhyFolderTooDeep, QStringLiteral("Direktorijum je preduboko u stablu")},
        {Part::WhyFolderNotEntered, QStringLiteral("Direktorijum nije moguce otvoriti: %3")},
        {Part::WhyFolderNotListed, QStringLiteral("Direktorijum nije moguce procitati: %3")},
        {Part::WhyFileMissing, QStringLiteral("fajl ne postoji")},
        {Part::WhyNotRegularFile, QStringLiteral("nije obican fajl")},
        {Part::WhyFileTooLarge, QStringLiteral("fajl je prevelik")},
        {Part::WhyFileNotRead, QStringLiteral("fajl nije moguce procitati (%3)")},
        {Part::WhyRegistryMalformed, QStringLiteral("Fajl registra %1 nije u ocekivanom obliku (prvi red nije \"WINE REGISTRY Version 2\").\nFajl nije menjan.")},
        {Part::WhyRegistryNotRead, QStringLiteral("Fajl registra %1 nije moguce procitati: %3")},
        {Part::WhyRegistryNotWritten, QStringLiteral("Fajl registra %1 nije moguce upisati: %3")},
        {Part::WhyRegistryThroughWine, QStringLiteral("Upis u registar preko programa wine nije uspeo: %3")},
        {Part::WhyValueNotWritten, QStringLiteral("Vrednost registra %1 nije moguce upisati: %3")},
        {Part::WhyValueNotTaken, QStringLiteral("Vrednost %1 u kljucu HKEY_CURRENT_USER\\%2 nije upisana: Wine je posle upisa vratio %3 umesto %4.")},
        {Part::WhyValueHasNul, QStringLiteral("vrednost sadrzi znak NUL")},
        {Part::WhyValueTypeUnsupported, QStringLiteral("tip vrednosti nije podrzan")},
        {Part::WhyNothingReadBack, QStringLiteral("nista")},
        {Part::WhyWineMissing, QStringLiteral("program wine nije pronadjen")},
        {Part::WhyWineNotStarted, QStringLiteral("program wine nije moguce pokrenuti")},
        {Part::WhyWineTimedOut, QStringLiteral("program nije zavrsio na vreme")},
        {Part::WhyWineExitCode, QStringLiteral("izlazni kod %3")},
        {Part::WhyWineSaid, QStringLiteral("%3")},
        {Part::WhyPrefixNotPrepared, QStringLiteral("Wine nije pripremio direktorijum %1: %3")},
        {Part::WhyProgramNotFound, QStringLiteral("Program %1 nije pronadjen.")},
        {Part::WhyNotAProgram, QStringLiteral("Fajl %1 nije program koji se moze pokrenuti.")},
        {Part::WhyNoWineForProgram, QStringLiteral("Program %1 je Windows program, a program wine nije pronadjen.")},
        {Part::WhyProgramNotStarted, QStringLiteral("Program %1 nije moguce pokrenuti: %3")},
        {Part::WhyAddressNotOpened, QStringLiteral("Adresu nije moguce otvoriti.")},
        {Part::WhyBits32Missing, QStringLiteral("Program %1 je 32-bitni Windows program, a 32-bitni Wine (paket wine32) nije instaliran.\nInstalirajte 32-bitni Wine komandama:\nsudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install wine32:i386")},
        {Part::WhyBits32Refused, QStringLiteral("Program %1 je 32-bitni Windows program. 32-bitni Wine (paket wine32) je instaliran, ali ga ovaj sistem ne moze da pokrene: jezgru je iskljucena podrska za 32-bitne programe.\nUkljucite je parametrom jezgra ia32_emulation=on i ponovo pokrenite racunar.")},
        {Part::WhyDisplayMissing, QStringLiteral("program Xvfb nije instaliran (paket xvfb)")},
        {Part::WhyDisplayNotStarted, QStringLiteral("program Xvfb nije pokrenuo virtuelni ekran")},
        {Part::WhyRecordIncomplete, QStringLiteral("zapis nema lokal ili kljuc")},
        {Part::WhyRecordKeyBreaksLine, QStringLiteral("lokal ili kljuc sadrzi prelom reda")},
        {Part::WhyRecordValueBreaksLine, QStringLiteral("vrednost %1 sadrzi prelom reda")},
        {Part::WhyRecordNameUnwritable, QStringLiteral("ime vrednosti \"%1\" nije moguce zapisati")},
        {Part::WaitPrefixSetUp, QStringLiteral("Wine priprema direktorijum %1 (prvi put, traje nekoliko desetina sekundi)")},
        {Part::WaitRegistryWrite, QStringLiteral("Wine upisuje vrednosti u registar (HKEY_CURRENT_USER\\%1)")},
    };
}

}  // namespace

// Gives the whole message table in the order in which it is written. The reference is to a list
// that lives until the program ends, so callers may keep it and may keep references to its rows.
const QList<Entry>& entries()
{
    // C++ runs this initialiser once, on the first call, even when several threads arrive
    // together. Building it here rather than as a global also means that code running during
    // static initialisation finds the table ready.
    static const QList<Entry> all = makeEntries();
    return all;
}

// Finds the row of one message through an index from id to position, instead of searching the list
// each time. The returned reference points into the list behind entries() and stays valid, since
// that list is const.
const Entry& entry(Say id)
{
    // The index has to be built from the finished list, and calling entries() inside the
    // initialiser ensures that order. entries() does not call back into entry(), so the two
    // initialisers cannot wait for each other.
    static const QHash<Say, qsizetype> index = [] {
        QHash<Say, qsizetype> h;
        // Stores positions, not copies of the rows, so the texts exist once. Should two rows carry
        // the same id, the later position overwrites the earlier one and entry() gives the later
        // row.
        for (qsizetype i = 0; i < entries().size(); ++i)
            h.insert(entries().at(i).id, i);
        return h;
    }();
    // An id without a row gets position 0 from value(), which is the first row, ConfirmInstall. A
    // new Say therefore needs its row in makeEntries() before it is used, or the question about
    // installing appears in its place.
    return entries().at(index.value(id));
}

// Gives a short text as it stands in the table, with any %1 to %9 still in it. Texts that carry
// such marks are meant for the overload with arguments, or for a caller that fills them itself;
// shown straight from here they would display the marks.
QString part(Part p)
{
    static const QHash<Part, QString> parts = makeParts();
    // A key without a text gives an empty string rather than an error, so a forgotten row shows up
    // as a blank label or a gap in a sentence.
    return parts.value(p);
}

namespace {

// %1..%9 replaced in one pass, so that what an argument holds (a path with
// "%1" in it) is never replaced again.
QString fill(const QString& text, const QStringList& args)
{
    // The result is built in a separate string and the input is only read. This is what keeps
    // argument text out of the search: with "Fajl %1 nije pronadjen." and the argument "a%1b" the
    // result is "Fajl a%1b nije pronadjen.", the inner mark untouched.
    QString out;
    // Reserves for the template's own length, a first estimate; the string still grows when the
    // arguments are longer than the marks they replace.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A mark is '%' followed by one digit from 1 to 9. The length test comes first because
        // at() must not be asked for a character past the end, as it would be for a '%' that
        // closes the text. "%0", and '%' before a letter or a space, are copied as ordinary
        // characters.
        if (c == QLatin1Char('%') && i + 1 < text.size() && text.at(i + 1).isDigit() && text.at(i + 1) != u'0') {
            // One digit is read and no more, so "%12" means the first argument followed by the
            // character '2'. A text can therefore take at most nine arguments, while using one of
            // them as often as it likes, as Usage does with %1.
            const int n = text.at(i + 1).digitValue();
            // Marks count from 1 and the list from 0. value() gives an empty string when the list
            // is too short, so optional endings can simply be left out: DatabaseToolEnded filled
            // with {"12"} ends in "posle 12 s.", and with {"12", ", izlazni kod 0"} it ends in
            // "posle 12 s, izlazni kod 0.". Arguments that no mark names are ignored.
            out += args.value(n - 1);
            // Steps over the digit; together with the loop's own step this moves past both
            // characters of the mark. Without it the digit would be copied after the argument.
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

// Looks the text up and fills it in one call. The result may itself be an argument to another
// text, because fill() does not look inside arguments; a part should be filled before it is put
// into a message, since marks left in it would stay visible.
QString part(Part p, const QStringList& args) { return fill(part(p), args); }

// Makes the finished message for an id: icon and buttons come from its row, the wording from the
// row and the arguments. The number and order of the arguments are not checked against the text. A
// missing one leaves a gap, and a line break next to it stays: SetupFailed is "%1\n%2", so with
// one argument it ends in an empty line.
Message say(Say id, const QStringList& args)
{
    const Entry& e = entry(id);
    Message m;
    m.id = id;
    m.icon = e.icon;
    m.buttons = e.buttons;
    m.text = fill(e.text, args);
    // The test is on the row's console text before filling. A row without one takes the window
    // text already filled, so both outputs read the same; a row with one is filled separately from
    // the same arguments. NotInstalled, for example, names the main menu in the window and "_Start
    // install --accept-terms" on the console.
    m.console = e.consoleText.isEmpty() ? m.text : fill(e.consoleText, args);
    return m;
}

// Gives the message back with another icon and everything else unchanged, for cases where the
// severity is known only at run time. The parameter is a copy, so the caller's own message keeps
// its icon, and the catalogue row is not touched.
Message withIcon(Message m, Icon icon)
{
    m.icon = icon;
    return m;
}

// Puts a line break between the items and none after the last: {"a", "b"} gives "a\nb" and an
// empty list gives an empty string. An empty item still takes up a line, so optional lines have to
// be left out of the list, not added as blanks.
QString lines(const QStringList& l) { return l.join(QLatin1Char('\n')); }

// Maps a platform reason to the catalogue text that words it, which keeps the platform code free
// of wording: it reports a reason and its details, and the sentence is chosen here. The texts use
// the numbering set up in failureText(): %1 the place, %2 the other name, %3 the detail, %4 the
// expected value. A new text has to follow the same numbering.
Part reasonPart(platform::Reason reason)
{
    using R = platform::Reason;
    // There is no default label, so a compiler that checks switches over enumerations can point
    // out a reason added to the enum but not here. At run time such a reason would leave the
    // switch and be worded by its detail alone.
    switch (reason) {
    // From here to FolderNotOpened the texts are full sentences that name the place as %1 and end
    // in ": %3". The detail, or the wording of the cause put in its stead, completes them; if both
    // are empty, the sentence ends at the colon.
    case R::FolderNotMade: return Part::WhyFolderNotMade;
    case R::FolderNotRemoved: return Part::WhyFolderNotRemoved;
    case R::NotRenamed: return Part::WhyNotRenamed;
    case R::FileNotCopied: return Part::WhyFileNotCopied;
    case R::FileNotDeleted: return Part::WhyFileNotDeleted;
    case R::FileNotWritten: return Part::WhyFileNotWritten;
    case R::ModeNotSet: return Part::WhyModeNotSet;
    case R::FolderNotOpened: return Part::WhyFolderNotOpened;
    // Adds no sentence of its own, just "%1: %3", so the detail or the cause has to say what went
    // wrong with the file.
    case R::FileNotKept: return Part::WhyFileNotKept;
    // This text and the next two do not use %1, so the folder's name is lost unless whoever shows
    // them prints the path beside them. FolderTooDeep has no marks at all, and a detail given with
    // it does not appear.
    case R::FolderTooDeep: return Part::WhyFolderTooDeep;
    case R::FolderNotEntered: return Part::WhyFolderNotEntered;
    case R::FolderNotListed: return Part::WhyFolderNotListed;
    // This text and the following ones up to FileNotRead begin with a small letter because they
    // are made to stand after the colon of another sentence, as a cause. FileNotCopied with the
    // cause FileMissing gives "Nije moguce kopirati fajl %1: fajl ne postoji", with the path in
    // place of %1.
    case R::FileMissing: return Part::WhyFileMissing;
    case R::NotRegularFile: return Part::WhyNotRegularFile;
    case R::FileTooLarge: return Part::WhyFileTooLarge;
    // Unlike the three before it, this one keeps the detail, in brackets, so the system's own
    // words survive when it is used as a cause.
    case R::FileNotRead: return Part::WhyFileNotRead;
    // Explains itself and takes just the path; a detail or cause set along with it is not shown.
    // The two reasons after it do end in %3 and need one.
    case R::RegistryMalformed: return Part::WhyRegistryMalformed;
    case R::RegistryNotRead: return Part::WhyRegistryNotRead;
    case R::RegistryNotWritten: return Part::WhyRegistryNotWritten;
    // Names no path or key, only that the write through wine did not succeed. With the cause
    // WineExitCode and the detail "5" the full text is "Upis u registar preko programa wine nije
    // uspeo: izlazni kod 5".
    case R::RegistryThroughWine: return Part::WhyRegistryThroughWine;
    case R::ValueNotWritten: return Part::WhyValueNotWritten;
    // Of the texts for reasons this is the one that uses all four arguments: the value's name, its
    // key below HKEY_CURRENT_USER, what was read back and what had been written. Renumbering the
    // arguments in failureText() would show here first.
    case R::ValueNotTaken: return Part::WhyValueNotTaken;
    // This fragment and the next have no marks and fit after the colon of ValueNotWritten, whose
    // %1 already names the value.
    case R::ValueHasNul: return Part::WhyValueHasNul;
    case R::ValueTypeUnsupported: return Part::WhyValueTypeUnsupported;
    // A single word, "nista", to stand where a value would. As the cause of ValueNotTaken it
    // becomes %3, and the sentence says that Wine gave back nothing in place of the expected
    // value.
    case R::NothingReadBack: return Part::WhyNothingReadBack;
    // This fragment and the next two have no marks, so a detail set together with them is dropped.
    // Where the system's own words matter, WineSaid passes them on unchanged.
    case R::WineMissing: return Part::WhyWineMissing;
    case R::WineNotStarted: return Part::WhyWineNotStarted;
    case R::WineTimedOut: return Part::WhyWineTimedOut;
    // The detail must be the exit code as text: the words "izlazni kod" stand before it, and a
    // whole sentence passed there would read wrongly.
    case R::WineExitCode: return Part::WhyWineExitCode;
    // The text is a bare "%3", so the detail passes through without added words. As a cause it
    // therefore gives the same result as no cause at all.
    case R::WineSaid: return Part::WhyWineSaid;
    // Needs the folder as the place and either a detail or a cause for the part after the colon,
    // like the sentences for folders and files above.
    case R::PrefixNotPrepared: return Part::WhyPrefixNotPrepared;
    // This reason and the two after it are complete with the program's path alone; a detail is not
    // displayed. ProgramNotStarted, the next one, is the general case that passes the system's
    // explanation on through %3.
    case R::ProgramNotFound: return Part::WhyProgramNotFound;
    case R::NotAProgram: return Part::WhyNotAProgram;
    case R::NoWineForProgram: return Part::WhyNoWineForProgram;
    case R::ProgramNotStarted: return Part::WhyProgramNotStarted;
    // Takes no arguments, so the address that was tried does not appear in the message.
    case R::AddressNotOpened: return Part::WhyAddressNotOpened;
    // This text and Bits32Refused begin alike but tell the user to do different things: install
    // the 32-bit Wine package here, switch on the kernel's support for 32-bit programs there.
    // Exchanging the two would send the user to a step that does not help. Both hold line breaks,
    // so they suit a message box better than a one-line report.
    case R::Bits32Missing: return Part::WhyBits32Missing;
    case R::Bits32Refused: return Part::WhyBits32Refused;
    // Both display texts are fragments without marks; the sentence around them has to tell which
    // action needed the display.
    case R::DisplayMissing: return Part::WhyDisplayMissing;
    case R::DisplayNotStarted: return Part::WhyDisplayNotStarted;
    // This text and the next speak of the record as a whole and have no marks, while the two after
    // them name one value through %1.
    case R::RecordIncomplete: return Part::WhyRecordIncomplete;
    case R::RecordKeyBreaksLine: return Part::WhyRecordKeyBreaksLine;
    // Here %1 is the name of a value, not a path. A cause is filled from the same arguments as its
    // reason, so whoever sets the place has to keep in mind that both texts read it.
    case R::RecordValueBreaksLine: return Part::WhyRecordValueBreaksLine;
    case R::RecordNameUnwritable: return Part::WhyRecordNameUnwritable;
    // None and End are listed so that the switch stays complete without a default; both leave it
    // for the fallback below. A cause of None does not get this far, since failureText() tests for
    // it first.
    case R::None:
    case R::End:
        break;
    }
    return Part::WhyWineSaid;  // no reason: its words are the system's alone
}

QString failureText(const platform::Failure& failure)
{
    // An empty result means that nothing failed, so callers can append the text without testing
    // first. It must come before the lookup: reasonPart() has an answer for None too, and would
    // give a leftover detail back as if it were an error.
    if (!failure.failed())
        return {};
    // The order is the numbering that the texts for reasons rely on: place is %1, other is %2,
    // detail is %3 and expected is %4. All four are passed each time, and a text leaves out what
    // it does not need.
    QStringList args{failure.place, failure.other, failure.detail, failure.expected};
    // The cause is filled while args[2] still holds the original detail, so WineExitCode with "5"
    // becomes "izlazni kod 5"; only then is that text stored as the new %3. For a cause that does
    // not use %3 the original detail disappears here. None keeps the detail as it is, where a
    // lookup would give the same words by way of a bare "%3".
    if (failure.cause != platform::Reason::None)
        args[2] = fill(part(reasonPart(failure.cause)), args);
    // The cause's wording is now an ordinary argument, so a '%' in a path or in a system message
    // inside it is not taken for a mark.
    return fill(part(reasonPart(failure.reason)), args);
}

// Words one entry of a list of file errors. The entry's path is not part of the result unless the
// failure names it as its place, so a list that needs paths has to add them.
QString failureText(const platform::FileError& entry)
{
    // A structured failure wins over the ready text in said, which is used just when why holds
    // none. If neither is set the result is empty.
    return entry.why.failed() ? failureText(entry.why) : entry.said;
}

// Lets a function that reports success as a bool and a Failure end in a single return statement
// while its caller receives readable text. The result is ok itself, unchanged, whatever happens to
// the text.
bool withWords(bool ok, const platform::Failure& why, QString* error)
{
    // The string is written only on failure and only when the caller passed one; on success it
    // keeps its earlier content, so callers must go by the returned bool and not by whether the
    // string is empty. A false ok with a Failure that is not set writes an empty string.
    if (!ok && error)
        *error = failureText(why);
    return ok;
}

// Words a step that keeps the user waiting. Both texts take one argument, the step's place: a
// folder for PrefixSetUp, and for RegistryWrite the key below HKEY_CURRENT_USER, which the text
// already has in front, so passing the root as well would show it twice.
QString waitText(const platform::WaitStep& step)
{
    // As in reasonPart(), the missing default lets the compiler name a kind of step that has no
    // text yet.
    switch (step.what) {
    case platform::WaitStep::What::PrefixSetUp: return fill(part(Part::WaitPrefixSetUp), {step.place});
    case platform::WaitStep::What::RegistryWrite: return fill(part(Part::WaitRegistryWrite), {step.place});
    }
    // Reached for a value outside the cases above. The empty string stands for "nothing to show",
    // and the return also keeps control from running off the end of a function that must give a
    // value.
    return {};
}


}  // namespace run
