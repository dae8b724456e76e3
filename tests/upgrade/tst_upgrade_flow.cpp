#include <QtTest>
class TestUpgradeFlow : public QObject { Q_OBJECT };
QTEST_MAIN(TestUpgradeFlow)
#include "tst_upgrade_flow.moc"
