#include "platform/text/turkish.h"

#include <array>
#include <cstdint>

namespace text {

namespace {

constexpr char16_t kDotlessSmallI = 0x0131;   // ı
constexpr char16_t kDottedCapitalI = 0x0130;  // İ

// The alphabet in sort order. q, w and x are not Turkish letters but appear in
// foreign names; they take their places of the Latin alphabet.
constexpr std::u16string_view kAlphabet = u"abcçdefgğhıijklmnoöpqrsştuüvwxyz";

// Weights of one UTF-16 unit. Non-letters weigh their code unit, so they sort
// before every letter and among themselves by code point. Letters weigh more
// than any code unit: the alphabet first, then letters without a base letter
// by code point. A letter outside the alphabet with a base letter (â, é, î)
// weighs as its base and differs only in the secondary weight, so "âb" still
// sorts between "aa" and "ac".
struct Weights {
    std::array<uint32_t, 0x10000> primary{};
    std::array<uint16_t, 0x10000> secondary{};  // 0 for letters of the alphabet
    uint32_t dotlessI = 0;
    uint32_t dottedI = 0;
};

constexpr uint32_t kLetterBase = 0x10000;
constexpr uint32_t kOtherLetterBase = kLetterBase + 0x100;

char16_t foldCase(char16_t c) {
    if (c == u'I') return kDotlessSmallI;
    if (c == kDottedCapitalI) return u'i';
    return static_cast<char16_t>(QChar::toLower(char32_t(c)));
}

int alphabetRank(char16_t c) {
    const auto pos = kAlphabet.find(c);
    return pos == std::u16string_view::npos ? -1 : int(pos);
}

// The letter of the alphabet an accented letter is built on, or -1.
int baseRank(char16_t c) {
    QChar ch(c);
    for (int depth = 0; depth < 4; ++depth) {
        const QString d = ch.decomposition();
        if (d.isEmpty()) return -1;
        ch = QChar(foldCase(d.at(0).unicode()));
        const int rank = alphabetRank(ch.unicode());
        if (rank >= 0) return rank;
    }
    return -1;
}

Weights buildWeights() {
    Weights w;
    for (uint32_t u = 0; u < 0x10000; ++u) {
        const auto c = static_cast<char16_t>(u);
        if (!QChar::isLetter(char32_t(u))) {
            w.primary[u] = u;
            continue;
        }
        const char16_t folded = foldCase(c);
        if (const int rank = alphabetRank(folded); rank >= 0) {
            w.primary[u] = kLetterBase + uint32_t(rank);
        } else if (const int base = baseRank(folded); base >= 0) {
            w.primary[u] = kLetterBase + uint32_t(base);
            w.secondary[u] = folded;
        } else {
            w.primary[u] = kOtherLetterBase + folded;
        }
    }
    w.dotlessI = kLetterBase + uint32_t(alphabetRank(kDotlessSmallI));
    w.dottedI = kLetterBase + uint32_t(alphabetRank(u'i'));
    return w;
}

// Built once on first use (thread-safe static); compare() then costs two table
// reads per differing character and allocates nothing.
const Weights& weights() {
    static const Weights w = buildWeights();
    return w;
}

bool sameLetter(const Weights& w, char16_t a, char16_t b) {
    return a == b || (w.primary[a] == w.primary[b] && w.secondary[a] == w.secondary[b]);
}

// LIKE forgives the dot: I, ı, İ and i are all one letter there.
bool sameLikeLetter(const Weights& w, char16_t a, char16_t b) {
    if (a == b) return true;
    auto undotted = [&](char16_t c) {
        const uint32_t p = w.primary[c];
        return p == w.dotlessI ? w.dottedI : p;
    };
    return undotted(a) == undotted(b) && w.secondary[a] == w.secondary[b];
}

}  // namespace

QString upper(const QString& s) {
    QString r = s;
    for (QChar& c : r)
        if (c == u'i') c = QChar(kDottedCapitalI);
    return r.toUpper();  // ı -> I by Unicode's own mapping
}

QString lower(const QString& s) {
    QString r = s;
    for (QChar& c : r) {
        if (c == u'I') c = QChar(kDotlessSmallI);
        else if (c == QChar(kDottedCapitalI)) c = u'i';  // not "i" + combining dot
    }
    return r.toLower();
}

void prepareCollation() { (void)weights(); }

int compare(const QString& a, const QString& b) {
    return compare(QStringView(a), QStringView(b));
}

int compare(QStringView a, QStringView b) {
    const Weights& w = weights();
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    int secondary = 0;  // first accent difference, decides only between equal letters
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = pa[i], cb = pb[i];
        if (ca == cb) continue;
        const uint32_t wa = w.primary[ca], wb = w.primary[cb];
        if (wa != wb) return wa < wb ? -1 : 1;
        if (secondary == 0 && w.secondary[ca] != w.secondary[cb])
            secondary = w.secondary[ca] < w.secondary[cb] ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return secondary;
}

bool startsWithNoCase(const QString& s, const QString& prefix) {
    if (prefix.size() > s.size()) return false;
    const Weights& w = weights();
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (!sameLetter(w, s.at(i).unicode(), prefix.at(i).unicode())) return false;
    return true;
}

bool like(const QString& value, const QString& pattern) {
    return like(QStringView(value), QStringView(pattern));
}

bool like(QStringView value, QStringView pattern) {
    const Weights& w = weights();
    const qsizetype vn = value.size(), pn = pattern.size();
    qsizetype v = 0, p = 0;
    qsizetype starP = -1, starV = 0;  // last '%' seen and where its match began
    while (v < vn) {
        if (p < pn && pattern.at(p) == u'%') {
            starP = p++;
            starV = v;
        } else if (p < pn && (pattern.at(p) == u'_' ||
                              sameLikeLetter(w, value.at(v).unicode(), pattern.at(p).unicode()))) {
            ++p;
            ++v;
        } else if (starP >= 0) {
            // Let the last '%' swallow one more character and retry.
            p = starP + 1;
            v = ++starV;
        } else {
            return false;
        }
    }
    while (p < pn && pattern.at(p) == u'%') ++p;
    return p == pn;
}

}  // namespace text
