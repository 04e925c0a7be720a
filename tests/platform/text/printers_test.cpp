// A failed comparison of Qt's texts, lists and variants names them as text in
// every test source (the printers of tests/support/main/printers.h), not as a
// dump of the objects' bytes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>

TEST(FailurePrinters, QtTextsListsAndVariantsPrintAsText) {
    using testing::PrintToString;
    EXPECT_EQ(PrintToString(QStringLiteral("Çekici İĞÜ")), "\"Çekici İĞÜ\"");
    EXPECT_EQ(PrintToString(QString()), "\"\"");
    EXPECT_EQ(PrintToString(QStringList{QStringLiteral("Yük"), QString(), QStringLiteral("34 ABC 01")}),
              "[\"Yük\", \"\", \"34 ABC 01\"]");
    EXPECT_EQ(PrintToString(QStringList{}), "[]");
    EXPECT_EQ(PrintToString(QVariant(42)), "QVariant(int, \"42\")");
    EXPECT_EQ(PrintToString(QVariant(QStringLiteral("Şoför"))), "QVariant(QString, \"Şoför\")");
    EXPECT_EQ(PrintToString(QVariant()), "QVariant()");
    EXPECT_EQ(PrintToString(QVariantList{1, QStringLiteral("a")}), "{ QVariant(int, \"1\"), QVariant(QString, \"a\") }");
}

TEST(FailurePrinters, AFailedComparisonNamesBothTexts) {
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringLiteral("Ankara"), QStringLiteral("İzmir")), "\"İzmir\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringList{QStringLiteral("a")}, QStringList{QStringLiteral("b")}), "[\"b\"]");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QVariant(1), QVariant(2)), "QVariant(int, \"2\")");
}
