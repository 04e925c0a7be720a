#include "shell/rates.h"

#include <QElapsedTimer>

#include "core/context.h"
#include "core/dayrates.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/net/net.h"
#include "platform/text/format.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "core/clock.h"

namespace shell {

namespace {

QString& baseUrl() {
    static QString url = QStringLiteral("https://www.tcmb.gov.tr/");
    return url;
}

net::Limits& limitsOfBank() {
    static net::Limits limits = net::SmallPageLimits;
    return limits;
}

// Every transfer to the bank, the page and the bulletin alike, goes through here,
// so that both keep to the same limits: a small page, and a few seconds at the
// most for the whole refresh (started by `refresh`), since the login waits for
// it. The body, or nullopt when the transfer failed, ran past its limits, the
// refresh had no time left or the server answered no success.
// A fetch is not begun with less time left than this: it could not finish (and
// timers may end the previous fetch a little before its deadline).
constexpr qint64 ShortestFetchMs = 250;

std::optional<QString> fetchFromBank(const QString& url, const QElapsedTimer& refresh) {
    net::Limits limits = limitsOfBank();
    const qint64 left = qint64(limits.deadlineMs) - refresh.elapsed();
    if (left < ShortestFetchMs) return std::nullopt;
    limits.deadlineMs = int(left);
    try {
        return net::getText(url, limits);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

// A rate is refused when it is more than this factor away from the last stored one
// (a column read at the wrong scale is off by a power of ten).
constexpr double PlausibleFactor = 2.0;
// Only a rate stored in these last days is compared with: an older one (a long
// break, or a mistyped rate saved long ago) says nothing about today's.
constexpr int PlausibleWithinDays = 10;

struct Currency {
    const char* code;           // Doviz_Kodu
    const char* pageName;       // the name on the page
    const char* bulletinCode;   // Kod in the bulletin
};
constexpr Currency Usd{"USD", "ABD DOLARI", "USD"};
constexpr Currency Euro{"EURO", "EURO", "EUR"};

// The two box texts, read from the dashboard and written back to it; without a
// dashboard the procedures still store rows, they just have nowhere to show them.
struct Boxes {
    QString usd = QStringLiteral("0,0000");
    QString euro = QStringLiteral("0,0000");

    QString& of(const Currency& c) { return &c == &Usd ? usd : euro; }

    static Boxes read() {
        Boxes b;
        if (MAIN* m = ui::forms().find<MAIN>()) {
            b.usd = m->TxtDvz1Kur->text();
            b.euro = m->TxtDvz2Kur->text();
        }
        return b;
    }
    void write() const {
        if (MAIN* m = ui::forms().find<MAIN>()) {
            m->TxtDvz1Kur->setText(usd);
            m->TxtDvz2Kur->setText(euro);
        }
    }
};

bool aboveZero(const QString& boxText) {
    const auto v = text::parseNumber(boxText);
    return v && *v > 0;
}

QString today() { return text::isoDate(core::today()); }

// The rate of a currency that may be stored today: buying and selling above 0,
// and the selling rate near the one stored in the last days.
bool acceptable(const std::optional<BankRate>& rate, const Currency& cur) {
    if (!rate || !(rate->buying > 0)) return false;
    const QDate day = core::today();
    return plausibleRate(rate->selling,
                         lastStoredRate(QString::fromLatin1(cur.code), day, day.addDays(-PlausibleWithinDays)));
}

// The status bar's note on the currencies the bank gave no rate of; empty when it gave both.
void showFetchNote(const QStringList& missing) {
    auto* frame = dynamic_cast<MDIForm1*>(ui::mainFrame());
    if (!frame) return;
    QString note;
    if (missing.size() == 1) note = missing.first() + QStringLiteral(" kuru Merkez Bankası'ndan alınamadı.");
    else if (!missing.isEmpty()) note = QStringLiteral("Kurlar Merkez Bankası'ndan alınamadı.");
    frame->KurNotu->setText(note);
    frame->KurNotu->setVisible(!note.isEmpty());
}

// The 13-character column that starts `offset` characters after the name.
// Digits with points only are the page's classic layout: the points separate
// groups and the last four digits are decimals. A column written with a decimal
// comma carries its own decimals ("1.234,5000").
std::optional<double> readColumn(const QString& page, qsizetype nameAt, int offset) {
    const QString col = page.mid(nameAt + offset, 13).trimmed();
    if (col.isEmpty()) return std::nullopt;
    if (col.contains(u',')) return text::parseNumber(col);
    QString digits = col;
    digits.remove(u'.');
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok);
    if (!ok || digits.startsWith(u'-') || digits.startsWith(u'+')) return std::nullopt;
    return double(n) / 10000.0;
}

// Today's row of a currency: rewritten, or added when there is none. One
// transaction, so two workstations refreshing together still keep one row.
void storeToday(db::Connection& c, const Currency& cur, std::optional<double> buying, double selling) {
    // A buying rate the page did not give leaves the stored one as it is.
    QVariantMap row{{QStringLiteral("Tarih"), today()},
                    {QStringLiteral("Doviz_Kodu"), QString::fromLatin1(cur.code)},
                    {QStringLiteral("D_Satis"), selling}};
    if (buying) row.insert(QStringLiteral("D_Alis"), *buying);
    db::upsert(c, QStringLiteral("Kurlar"), {QStringLiteral("Tarih"), QStringLiteral("Doviz_Kodu")}, row);
}

// Today's stored selling rates into the boxes.
void showToday(db::Connection& c, Boxes& boxes) {
    for (const Currency* cur : {&Usd, &Euro}) {
        ui::ignoreErrors([&] {
            if (const auto rate = core::storedSellingRate(c, QString::fromLatin1(cur->code), core::today()))
                boxes.of(*cur) = text::formatNumber(*rate, core::RatePattern);
        });
    }
}

// A box without a rate above 0 takes the newest earlier selling rate above 0;
// when every earlier row is 0 it ends with the oldest one's value, as the walk does.
void fallBack(db::Connection& c, Boxes& boxes) {
    if (aboveZero(boxes.usd) && aboveZero(boxes.euro)) return;
    if (db::isEmpty(c.scalar(QStringLiteral("SELECT ID FROM Kurlar LIMIT 1")))) return;
    for (const Currency* cur : {&Usd, &Euro}) {
        ui::ignoreErrors([&] {
            db::Recordset rs(c,
                             QStringLiteral("SELECT D_Satis FROM Kurlar WHERE Doviz_Kodu = ? AND Tarih < ? "
                                            "ORDER BY Tarih DESC"),
                             {QString::fromLatin1(cur->code), today()});
            QString& box = boxes.of(*cur);
            for (; !rs.Eof() && !aboveZero(box); rs.MoveNext()) {
                const QVariant v = rs["D_Satis"];
                box = text::formatNumber(db::isNull(v) ? 0.0 : v.toDouble(), core::RatePattern);
            }
        });
    }
}

void loadStored(Boxes& boxes) {
    ui::ignoreErrors([&] {
        db::Connection& c = core::companyDb();
        showToday(c, boxes);
        fallBack(c, boxes);
    });
}

}  // namespace

void setRatesBaseUrl(const QString& url) {
    baseUrl() = url.endsWith(u'/') ? url : url + u'/';
}

void setBankLimits(const net::Limits& limits) { limitsOfBank() = limits; }

QString ratesPageUrl() { return baseUrl() + QStringLiteral("kurlar/today.html?"); }

QString ratesBulletinUrl() { return baseUrl() + QStringLiteral("kurlar/today.xml"); }

std::optional<BankRate> readPageRate(const QString& page, const QString& currencyName) {
    // A missing name counts as a failed fetch rather than reading columns at the top of the page.
    const qsizetype at = page.indexOf(currencyName, 0, Qt::CaseSensitive);
    if (at < 0) return std::nullopt;
    const auto buying = readColumn(page, at, 28);
    const auto selling = readColumn(page, at, 41);
    if (!buying || !selling) return std::nullopt;
    return BankRate{*buying, *selling};
}

bool plausibleRate(double rate, double lastStored) {
    if (!(rate > 0)) return false;
    if (lastStored <= 0) return true;
    return rate <= lastStored * PlausibleFactor && rate >= lastStored / PlausibleFactor;
}

double lastStoredRate(const QString& currencyCode, const QDate& before, const QDate& since) {
    db::Connection& c = core::companyDb();
    const QString limit = before.isValid() ? text::isoDate(before) : QStringLiteral("9999-12-31");
    const QString from = since.isValid() ? text::isoDate(since) : QStringLiteral("0000-01-01");
    const QVariant v = c.scalar(QStringLiteral("SELECT D_Satis FROM Kurlar WHERE Doviz_Kodu = ? AND D_Satis > 0 "
                                               "AND Tarih < ? AND Tarih >= ? ORDER BY Tarih DESC, ID DESC LIMIT 1"),
                                {currencyCode, limit, from});
    return db::isEmpty(v) || db::isNull(v) ? 0.0 : v.toDouble();
}

void SaveTypedRates() {
    Boxes boxes = Boxes::read();
    const auto usd = text::parseNumber(boxes.usd);
    const auto euro = text::parseNumber(boxes.euro);
    if (!usd || !euro)
        throw AppError(err::TypeMismatch, QStringLiteral("Kur sayı değil: ") + (usd ? boxes.euro : boxes.usd));
    db::Connection& c = core::companyDb();
    db::Transaction t(c);
    storeToday(c, Usd, std::nullopt, *usd);
    storeToday(c, Euro, std::nullopt, *euro);
    t.commit();
}

}  // namespace shell

using namespace shell;

void RefreshExchangeRates() {
    Boxes boxes = Boxes::read();
    bool asked = false;
    QStringList missing = {QString::fromLatin1(Usd.code), QString::fromLatin1(Euro.code)};   // until stored
    const bool done = ui::ignoreErrors([&] {
        db::Connection& c = core::companyDb();   // no company open: nothing is fetched
        asked = true;
        QElapsedTimer refresh;
        refresh.start();
        const std::optional<QString> page = fetchFromBank(ratesPageUrl(), refresh);
        // The bulletin is asked for only when the page leaves a currency without a
        // rate, and then once for both.
        bool bulletinAsked = false;
        std::optional<RateBulletin> bulletin;
        for (const Currency* cur : {&Usd, &Euro}) {
            std::optional<BankRate> rate;
            if (page) rate = readPageRate(*page, QString::fromLatin1(cur->pageName));
            if (!acceptable(rate, *cur)) {
                if (!bulletinAsked) {
                    bulletinAsked = true;
                    if (const auto xml = fetchFromBank(ratesBulletinUrl(), refresh)) bulletin = readRateBulletin(*xml);
                }
                rate = std::nullopt;
                const QString code = QString::fromLatin1(cur->bulletinCode);
                if (bulletin && bulletin->rates.contains(code)) rate = bulletin->rates.value(code);
            }
            // A rate that is no number, zero or far off the rate stored in the last
            // days is never stored; the box then falls back to the stored rates below.
            if (!acceptable(rate, *cur)) continue;
            storeToday(c, *cur, rate->buying, rate->selling);
            missing.removeOne(QString::fromLatin1(cur->code));
            boxes.of(*cur) = text::formatNumber(rate->selling, core::RatePattern);
        }
        showToday(c, boxes);
        fallBack(c, boxes);
    });
    if (!done) loadStored(boxes);
    boxes.write();
    if (asked) showFetchNote(missing);
}

void LoadStoredRates() {
    Boxes boxes = Boxes::read();
    loadStored(boxes);
    boxes.write();
}

void CheckRatesEntered() {
    const Boxes boxes = Boxes::read();
    RatesValid = aboveZero(boxes.usd) && aboveZero(boxes.euro);
    if (!RatesValid) ui::msgBox(QStringLiteral("Lütfen Kur Bilgilerinizi Kontrol Ediniz."), ui::Buttons::Ok);
}
