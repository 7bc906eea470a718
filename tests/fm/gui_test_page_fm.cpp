#include "fm/page_fm.h"

#include <QtTest>

class TestPageFm : public QObject {
    Q_OBJECT
private slots:
    void construction();
};

void TestPageFm::construction() {
    ibead::Tampon t{};
    QWidget fenetre;
    ibead::PageFm page(&fenetre, t, [](const QString&) {});
    QCOMPARE(page.objectName(), QStringLiteral("Freq_FM"));
}

QTEST_MAIN(TestPageFm)
#include "gui_test_page_fm.moc"
