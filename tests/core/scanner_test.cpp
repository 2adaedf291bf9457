// Scanning through SANE loaded at run time, with SANE's own test backend
// enabled for this test alone by a configuration folder of the test's own.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "core/shell/scanner.h"
#include "support/sanetest.h"

using namespace zub;

namespace {

TEST(Scanner, ListsTheTestScannerAndScansOnePageOfItsSize)
{
    zubtest::SaneTestBackend backend;
    Scanner scanner;
    ASSERT_TRUE(scanner.load());
    QSignalSpy listed(&scanner, &Scanner::sourcesListed);
    scanner.reloadSources();
    EXPECT_TRUE(scanner.isBusy());
    ASSERT_TRUE(listed.wait(20000));
    const auto sources = listed.at(0).at(0).value<QList<ScannerSource>>();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources.at(0).name, "test:0");
    EXPECT_FALSE(sources.at(0).product.isEmpty());

    QSignalSpy acquired(&scanner, &Scanner::acquired);
    QSignalSpy failed(&scanner, &Scanner::failed);
    scanner.acquire(sources.at(0).name);
    // A second request while the first works is ignored.
    scanner.reloadSources();
    scanner.waitIdle();
    ASSERT_EQ(failed.size(), 0) << failed.at(0).at(0).toString().toStdString();
    ASSERT_EQ(acquired.size(), 1);
    EXPECT_EQ(listed.size(), 1);
    const QImage page = acquired.at(0).at(0).value<QImage>();
    // 80 x 100 mm at 50 dots per inch.
    EXPECT_EQ(page.size(), QSize(157, 196));
    EXPECT_FALSE(page.allGray());

    // A device that does not exist is a failure with its reason, not a page.
    scanner.acquire(QStringLiteral("test:9"));
    scanner.waitIdle();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().contains("test:9")) << failed.at(0).at(0).toString().toStdString();
}

TEST(Scanner, SaneWithoutAScannerListsNone)
{
    zubtest::SaneTestBackend backend(0);
    Scanner scanner;
    ASSERT_TRUE(scanner.load());
    QSignalSpy listed(&scanner, &Scanner::sourcesListed);
    scanner.reloadSources();
    ASSERT_TRUE(listed.wait(20000));
    EXPECT_TRUE(listed.at(0).at(0).value<QList<ScannerSource>>().isEmpty());
}

TEST(Scanner, WithoutSaneNothingLoadsAndNothingHappens)
{
    Scanner scanner(QStringLiteral("libsane-que-nao-existe.so.1"));
    EXPECT_FALSE(scanner.load());
    EXPECT_FALSE(scanner.isLoaded());
    QSignalSpy listed(&scanner, &Scanner::sourcesListed);
    scanner.reloadSources();
    scanner.acquire(QStringLiteral("test:0"));
    EXPECT_FALSE(scanner.isBusy());
    QTest::qWait(50);
    EXPECT_EQ(listed.size(), 0);
}

} // namespace
