// What a typed text may hold when stored: control characters out, the column's
// size kept, percentages within 0 to 100.
#include <gtest/gtest.h>

#include "platform/text/input.h"

// Control characters are removed before the length is measured, so ten letters and a NUL still fit
// a column of 10. A text that is too long is refused as a whole and not cut.
TEST(Input, ControlCharactersGoAndTheColumnSizeHolds) {
    // Built from a QChar because a C string would end at the zero.
    const QString nul = QString(QChar(0));
    struct Case {
        const char* name;
        QString typed;
        int size;
        bool multiLine;
        std::optional<QString> stored;
    };
    // The size counts characters, not bytes: the ten Turkish letters of the last row take 20 bytes
    // in UTF-8.
    const QList<Case> cases = {
        {"plain", "İZMİR", 10, false, QString("İZMİR")},
        {"NUL inside", "34" + nul + "ABC", 10, false, QString("34ABC")},
        {"C0, DEL and C1", QString("A\x01\x1b") + QChar(0x7f) + QChar(0x85) + "B", 10, false, QString("AB")},
        {"line breaks in a one-line box", "A\r\nB\tC", 10, false, QString("ABC")},
        {"line breaks kept in a note", "A\r\nB\tC", 10, true, QString("A\r\nB\tC")},
        {"exactly the size", QString(10, 'x'), 10, false, QString(10, 'x')},
        {"one over", QString(11, 'x'), 10, false, std::nullopt},
        {"ten thousand", QString(10000, 'x'), 255, false, std::nullopt},
        {"over only with the controls", QString(10, 'x') + nul, 10, false, QString(10, 'x')},
        {"Turkish letters count once", "ĞÜŞİÖÇığüş", 10, false, QString("ĞÜŞİÖÇığüş")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(text::forColumn(k.typed, k.size, k.multiLine), k.stored);
    }
}

// Both ends belong to the range. \"nan\" needs its own row because it compares false with any
// limit.
TEST(Input, PercentagesAreFromZeroToAHundred) {
    for (const char* ok : {"0", "18", "2,5", "100", " 8 "}) EXPECT_TRUE(text::percentage(ok).has_value()) << ok;
    for (const char* bad : {"", "-1", "100,01", "1e23", "on sekiz", "nan", "inf"})
        EXPECT_FALSE(text::percentage(bad).has_value()) << bad;
    EXPECT_EQ(text::percentage("2,5"), 2.5);
}
