// Step timers and the progress box.
#include "engine/OkHandOff.h"
#include "engine/ProgressBox.h"
#include "engine/StepText.h"
#include "engine/StepTimer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

using engine::ProgressBox;
using engine::StepTimer;

Q_DECLARE_METATYPE(StepTimer::Disarm)
Q_DECLARE_METATYPE(engine::InfoFit)

class TstEngineTimers : public QObject {
    Q_OBJECT
private slots:
    void init() { StepTimer::setInterval(1000); ProgressBox::setPaintInterval(16); }

    void firesOnceOneSecondAfterArming_data();
    void firesOnceOneSecondAfterArming();
    void shortenedIntervalStillFiresOnce_data();
    void shortenedIntervalStillFiresOnce();
    void notArmedNeverFires();
    void disarmBeforeTickCancels();
    void tickDuringStepIsDropped();
    void beforeStepTimerReArmedBySlowStepWaitsForIt();
    void stepDeletesItsWindow();
    void stepClosesDeleteOnCloseWindow();

    void statusWidths_data();
    void statusWidths();
    void barLook();
    void throttledRepaintKeepsExactValue();
    void labelOutsideBoxIsTakenOver();
    void okHandOff();
    void okHandOffInfoLine_data();
    void okHandOffInfoLine();
    void stepTextWrapsAndPutsTheFormBack();
};

void TstEngineTimers::firesOnceOneSecondAfterArming_data()
{
    QTest::addColumn<StepTimer::Disarm>("when");
    QTest::newRow("disarm after the step") << StepTimer::Disarm::AfterStep;
    QTest::newRow("disarm before the step") << StepTimer::Disarm::BeforeStep;
}

// The real interval: the first tick comes one second after creation.
void TstEngineTimers::firesOnceOneSecondAfterArming()
{
    QFETCH(StepTimer::Disarm, when);
    QElapsedTimer clock;
    qint64 firedAt = -1;
    int runs = 0;
    clock.start();
    StepTimer t(nullptr, when, [&] { ++runs; firedAt = clock.elapsed(); }, true);
    QVERIFY(t.armed());
    QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 3000);
    QVERIFY2(firedAt >= 990 && firedAt < 1500, qPrintable(QString::number(firedAt)));
    QVERIFY(!t.armed());
    QTest::qWait(1300);
    QCOMPARE(runs, 1);
}

void TstEngineTimers::shortenedIntervalStillFiresOnce_data() { firesOnceOneSecondAfterArming_data(); }

void TstEngineTimers::shortenedIntervalStillFiresOnce()
{
    QFETCH(StepTimer::Disarm, when);
    StepTimer::setInterval(20);
    int runs = 0;
    StepTimer t(nullptr, when, [&] { ++runs; });
    QVERIFY(!t.armed());
    t.arm();
    QTRY_COMPARE(runs, 1);
    QTest::qWait(150);
    QCOMPARE(runs, 1);
    QCOMPARE(t.runs(), 1);
    // Armed again, it runs again once.
    t.arm();
    QTRY_COMPARE(runs, 2);
    QTest::qWait(100);
    QCOMPARE(runs, 2);
}

void TstEngineTimers::notArmedNeverFires()
{
    StepTimer::setInterval(10);
    int runs = 0;
    StepTimer t(nullptr, StepTimer::Disarm::AfterStep, [&] { ++runs; });
    QTest::qWait(100);
    QCOMPARE(runs, 0);
}

void TstEngineTimers::disarmBeforeTickCancels()
{
    StepTimer::setInterval(30);
    int runs = 0;
    StepTimer t(nullptr, StepTimer::Disarm::BeforeStep, [&] { ++runs; }, true);
    t.disarm();
    QTest::qWait(150);
    QCOMPARE(runs, 0);
}

// A timer disarmed after its step stays armed while the step processes
// events; the ticks that fall due meanwhile are dropped.
void TstEngineTimers::tickDuringStepIsDropped()
{
    StepTimer::setInterval(10);
    int runs = 0;
    int depth = 0, maxDepth = 0;
    bool sawRunning = false;
    StepTimer* self = nullptr;
    StepTimer t(nullptr, StepTimer::Disarm::AfterStep, [&] {
        ++runs;
        maxDepth = std::max(maxDepth, ++depth);
        sawRunning = self->running() && self->armed();
        QElapsedTimer c;
        c.start();
        while (c.elapsed() < 120)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        --depth;
    });
    self = &t;
    t.arm();
    QTRY_COMPARE(runs, 1);
    QTRY_VERIFY(!t.running());
    QTest::qWait(80);
    QCOMPARE(runs, 1);
    QVERIFY(sawRunning);
    QCOMPARE(maxDepth, 1);
    QVERIFY(!t.armed());
}

// A step that arms its own "before" timer again: the tick that falls due
// while it still runs is dropped, and the next one after it ends runs it.
void TstEngineTimers::beforeStepTimerReArmedBySlowStepWaitsForIt()
{
    StepTimer::setInterval(10);
    int runs = 0;
    int depth = 0, maxDepth = 0;
    StepTimer* self = nullptr;
    StepTimer t(nullptr, StepTimer::Disarm::BeforeStep, [&] {
        ++runs;
        maxDepth = std::max(maxDepth, ++depth);
        if (runs == 1)
            self->arm();
        QTest::qWait(60);
        --depth;
    });
    self = &t;
    t.arm();
    QTRY_COMPARE(runs, 2);
    QTest::qWait(60);
    QCOMPARE(runs, 2);
    QCOMPARE(maxDepth, 1);
    QVERIFY(t.droppedTicks() >= 1);
}

void TstEngineTimers::stepDeletesItsWindow()
{
    StepTimer::setInterval(10);
    auto* w = new QWidget;
    QPointer<QWidget> guard(w);
    bool after = false;
    new StepTimer(w, StepTimer::Disarm::AfterStep, [&] { delete w; after = true; }, true);
    QTRY_VERIFY(after);
    QVERIFY(guard.isNull());
    QTest::qWait(50);
}

void TstEngineTimers::stepClosesDeleteOnCloseWindow()
{
    StepTimer::setInterval(10);
    auto* w = new QWidget;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    QPointer<QWidget> guard(w);
    int runs = 0;
    new StepTimer(w, StepTimer::Disarm::AfterStep, [&] { ++runs; w->close(); }, true);
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(runs, 1);
}

// The box of frmIns1/frmUPG/frmREI: 4815 x 255 twips; of frmBB: 4035 x 135.
void TstEngineTimers::statusWidths_data()
{
    QTest::addColumn<int>("boxTwips");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    // The inner area is the outer width less the sunken single border (2 x 1 px).
    QTest::newRow("0 empties the sliver") << 4815 << 0 << 0 << 0;
    QTest::newRow("1") << 4815 << 1 << 48 << 3;
    QTest::newRow("50") << 4815 << 50 << 2407 << 160;
    QTest::newRow("99") << 4815 << 99 << 4766 << 317;
    QTest::newRow("100 full") << 4815 << 100 << 4815 << 319;
    QTest::newRow("101 full, never outside") << 4815 << 101 << 4863 << 319;
    QTest::newRow("frmBB 50") << 4035 << 50 << 2017 << 134;
    QTest::newRow("frmBB 101") << 4035 << 101 << 4075 << 267;
}

static QFrame* makeBox(QWidget* parent, int twips, int heightTwips, QLabel** bar)
{
    auto* box = new QFrame(parent);
    box->setObjectName("Picture1");
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setLineWidth(1);
    box->setGeometry(8, 80, twips / 15, heightTwips / 15);
    *bar = new QLabel(box);
    (*bar)->setObjectName("Label2");
    return box;
}

void TstEngineTimers::statusWidths()
{
    QFETCH(int, boxTwips);
    QFETCH(int, v);
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QWidget w;
    QLabel* bar = nullptr;
    QFrame* box = makeBox(&w, boxTwips, 255, &bar);
    ProgressBox pb(box, bar);
    w.show();
    // At creation: 15 twips, one pixel.
    QCOMPARE(pb.barWidthTwips(), 15);
    QCOMPARE(bar->width(), 1);
    pb.Status(quint8(v));
    QCOMPARE(pb.barWidthTwips(), twips);
    QCOMPARE(pb.barWidthPixels(), pixels);
    pb.flush();
    QCOMPARE(bar->width(), pixels);
    // Inside the box's inner area, as high as it.
    QVERIFY(box->contentsRect().contains(bar->geometry()) || pixels == 0);
    QCOMPARE(bar->height(), box->contentsRect().height());
}

void TstEngineTimers::barLook()
{
    QWidget w;
    QLabel* bar = nullptr;
    QFrame* box = makeBox(&w, 4815, 255, &bar);
    bar->setText("x");
    ProgressBox pb(box, bar);
    QVERIFY(bar->text().isEmpty());
    QVERIFY(bar->autoFillBackground());
    QCOMPARE(bar->backgroundRole(), QPalette::Highlight);
}

// Status keeps the value exact on every call; the widget follows at most
// every 16 ms and always for 0, 100 and 101.
void TstEngineTimers::throttledRepaintKeepsExactValue()
{
    QWidget w;
    QLabel* bar = nullptr;
    QFrame* box = makeBox(&w, 4815, 255, &bar);
    ProgressBox pb(box, bar);
    w.show();
    pb.Status(0);
    QCOMPARE(bar->width(), 0);
    for (int v = 1; v <= 60; ++v) {
        pb.Status(quint8(v));
        QCOMPARE(pb.barWidthTwips(), v * 4815 / 100);
    }
    // The last value reaches the widget shortly without any further call.
    QTRY_COMPARE(bar->width(), (60 * 4815 / 100) / 15);
    pb.Status(61);
    pb.Status(100);
    QCOMPARE(bar->width(), 319);
    pb.Status(42);
    pb.Status(101);
    QCOMPARE(bar->width(), 319);
    pb.Status(0);
    QCOMPARE(bar->width(), 0);
}

void TstEngineTimers::labelOutsideBoxIsTakenOver()
{
    QWidget w;
    QLabel* inner = nullptr;
    QFrame* box = makeBox(&w, 4815, 255, &inner);
    auto* bar = new QLabel(&w);
    ProgressBox pb(box, bar);
    QCOMPARE(bar->parentWidget(), box);
    pb.Status(101);
    QCOMPARE(bar->width(), 319);
}

// The step offers "&Ok" with the box hidden and the prompt shown; the click
// takes it back, shows the box and arms the next step one interval later.
void TstEngineTimers::okHandOff()
{
    StepTimer::setInterval(20);
    QWidget w;
    QLabel* bar = nullptr;
    QFrame* box = makeBox(&w, 4815, 255, &bar);
    auto* lblInf = new QLabel(&w);
    auto* ok = new QPushButton("&Ok", &w);
    ok->hide();
    w.show();
    int runs = 0;
    StepTimer next(&w, StepTimer::Disarm::BeforeStep, [&] { ++runs; });

    engine::offerOk(box, ok, lblInf, "Pritisnite Ok kada se instalacija zavrsi.");
    QVERIFY(!box->isVisible());
    QVERIFY(ok->isVisible());
    QCOMPARE(lblInf->text(), QString("Pritisnite Ok kada se instalacija zavrsi."));
    QVERIFY(!next.armed());

    engine::takeOk(box, ok, lblInf, &next);
    QVERIFY(box->isVisible());
    QVERIFY(!ok->isVisible());
    QVERIFY(lblInf->text().isEmpty());
    QVERIFY(next.armed());
    QCOMPARE(runs, 0);
    QTRY_COMPARE(runs, 1);
}

void TstEngineTimers::okHandOffInfoLine_data()
{
    QTest::addColumn<engine::InfoFit>("fit");
    QTest::addColumn<bool>("focusOk");
    QTest::newRow("fitted to the text, button focused") << engine::InfoFit::ToText << true;
    QTest::newRow("as laid out, button not focused") << engine::InfoFit::AsLaidOut << false;
    QTest::newRow("wrapped at the box's width") << engine::InfoFit::Wrapped << true;
}

// The info line holds the prompt the way the window asks for, and the click
// leaves it empty and unwrapped; the button takes the focus only when asked.
void TstEngineTimers::okHandOffInfoLine()
{
    QFETCH(engine::InfoFit, fit);
    QFETCH(bool, focusOk);
    const QString prompt = "Pritisnite OK kako bi instalacija bila u potpunosti zavrsena !";
    QWidget w;
    w.resize(338, 109);
    QLabel* bar = nullptr;
    QFrame* box = makeBox(&w, 4815, 255, &bar);
    auto* lblInf = new QLabel(&w);
    lblInf->setGeometry(8, 64, 323, 14);
    auto* ok = new QPushButton("&Ok", &w);
    ok->setGeometry(224, 80, 105, 25);
    ok->hide();
    w.show();

    engine::offerOk(box, ok, lblInf, prompt, {.fit = fit, .wrapWidth = box->width(), .focusOk = focusOk});
    QVERIFY(!box->isVisible());
    QVERIFY(ok->isVisible());
    QCOMPARE(lblInf->text(), prompt);
    QCOMPARE(w.focusWidget() == ok, focusOk);
    switch (fit) {
    case engine::InfoFit::ToText:
        QVERIFY(!lblInf->wordWrap());
        QCOMPARE(lblInf->size(), lblInf->sizeHint());
        break;
    case engine::InfoFit::AsLaidOut:
        QVERIFY(!lblInf->wordWrap());
        QCOMPARE(lblInf->geometry(), QRect(8, 64, 323, 14));
        break;
    case engine::InfoFit::Wrapped:
        QVERIFY(lblInf->wordWrap());
        QCOMPARE(lblInf->width(), box->width());
        QCOMPARE(lblInf->height(), lblInf->heightForWidth(box->width()));
        // Wider than the box on one line, so it takes more than one.
        QVERIFY(lblInf->height() > lblInf->fontMetrics().height());
        break;
    }
    const QSize offered = lblInf->size();

    engine::takeOk(box, ok, lblInf, nullptr, fit);
    QVERIFY(box->isVisible());
    QVERIFY(!ok->isVisible());
    QVERIFY(lblInf->text().isEmpty());
    QVERIFY(!lblInf->wordWrap());
    switch (fit) {
    case engine::InfoFit::ToText:
        QCOMPARE(lblInf->size(), lblInf->sizeHint());
        break;
    case engine::InfoFit::AsLaidOut:
        QCOMPARE(lblInf->geometry(), QRect(8, 64, 323, 14));
        break;
    case engine::InfoFit::Wrapped:
        QCOMPARE(lblInf->size(), offered);  // the next text sets its own size
        break;
    }
}

// A long step's text wraps at the info line's width; what lies below and the
// window move down by what it needs; clear() puts the form's places back.
void TstEngineTimers::stepTextWrapsAndPutsTheFormBack()
{
    QWidget w;
    w.setFixedSize(338, 109);
    auto* inf = new QLabel(&w);
    inf->setGeometry(8, 64, 321, 13);
    auto* bar = new QFrame(&w);
    bar->setGeometry(8, 80, 321, 17);
    auto* ok = new QPushButton(&w);
    ok->setGeometry(224, 80, 105, 25);
    w.show();
    engine::StepText step(&w, inf, {bar, ok});

    step.show(QStringLiteral("Wine priprema direktorijum /home/korisnik/.wine (prvi put, traje nekoliko "
                             "desetina sekundi)"));
    QVERIFY(step.shown());
    QVERIFY(inf->wordWrap());
    QCOMPARE(inf->geometry().topLeft(), QPoint(8, 64));
    QCOMPARE(inf->width(), 321);
    const int more = inf->height() - 13;
    QVERIFY2(more > 0, "the text takes more than one line");
    QCOMPARE(inf->height(), inf->heightForWidth(321));
    QCOMPARE(bar->geometry(), QRect(8, 80 + more, 321, 17));
    QCOMPARE(ok->geometry(), QRect(224, 80 + more, 105, 25));
    QCOMPARE(w.size(), QSize(338, 109 + more));
    QVERIFY(inf->geometry().bottom() < bar->y());

    // A second text starts from the form's places, not from the first's.
    step.show(QStringLiteral("kratko"));
    QCOMPARE(inf->height(), 13);
    QCOMPARE(bar->y(), 80);
    QCOMPARE(w.height(), 109);

    step.show(QStringLiteral("Wine priprema direktorijum /home/korisnik/.wine (prvi put, traje nekoliko "
                             "desetina sekundi)"));
    step.clear();
    QVERIFY(!step.shown());
    QVERIFY(!inf->wordWrap());
    QVERIFY(inf->text().isEmpty());
    QCOMPARE(inf->geometry(), QRect(8, 64, 321, 13));
    QCOMPARE(bar->geometry(), QRect(8, 80, 321, 17));
    QCOMPARE(ok->geometry(), QRect(224, 80, 105, 25));
    QCOMPARE(w.size(), QSize(338, 109));
    inf->setText(QStringLiteral("c:\\TR99\\Uputstvo"));
    step.clear();  // nothing shown: the next line stays
    QCOMPARE(inf->text(), QStringLiteral("c:\\TR99\\Uputstvo"));
}

QTEST_MAIN(TstEngineTimers)
#include "tst_engine_timers.moc"
