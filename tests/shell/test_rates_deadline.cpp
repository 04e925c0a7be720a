// One refresh of the exchange rates keeps to one deadline for all its transfers:
// a bank page that trickles holds the dashboard no longer than that, and the
// rates then come from the stored rows as they do offline.
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>

#include "shelltest.h"

#include "platform/db/db.h"
#include "platform/net/net.h"
#include "platform/text/format.h"
#include "../support/platform/httpserver.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "shell/rates.h"
#include "core/clock.h"

namespace {

class RatesDeadlineTest : public ShellTest {
protected:
    RatesDeadlineTest() {
        shell::setRatesBaseUrl(server.url("/"));
        shell::setBankLimits(net::Limits{BankIdleMs, BankDeadlineMs, 1024 * 1024});
    }
    ~RatesDeadlineTest() override { shell::setBankLimits(net::SmallPageLimits); }

    // Each limit alone would let a transfer go on: bytes keep coming well within
    // the idle time, and the whole answer would take far longer than the deadline.
    static constexpr int BankIdleMs = 5000;
    static constexpr int BankDeadlineMs = 2000;
    // A fetch is not begun with less of the deadline left than this.
    static constexpr int ShortestFetchMs = 250;
    // What the machine may add around the transfers (a loaded test machine).
    static constexpr int MarginMs = 5000;

    HttpServer::Route trickling() const {
        HttpServer::Route r;
        r.body = QByteArray(2000, ' ');   // 2000 bytes at one per 20 ms: 40 s
        r.trickleMs = 20;
        return r;
    }
    void storeEarlierRate(const QString& code, double selling) {
        folder.company("TEST").execute("INSERT INTO Kurlar (Tarih, Doviz_Kodu, D_Satis) VALUES (?, ?, ?)",
                                       {text::isoDate(core::today().addDays(-2)), code, selling});
    }
    QStringList askedFor() const {
        QStringList t;
        for (const auto& r : server.requests()) t << QString::fromLatin1(r.target);
        return t;
    }

    HttpServer server;
};

}  // namespace

// Page and bulletin both trickle. The page takes the whole deadline, so the
// bulletin, which gets only what the page left, is not asked at all; the boxes
// show the stored earlier rates and the note names the rates as not fetched.
TEST_F(RatesDeadlineTest, ATricklingPageEndsTheRefreshAtItsDeadlineAndItFallsBackAsOffline) {
    server.route("/kurlar/today.html", trickling());
    server.route("/kurlar/today.xml", trickling());
    storeEarlierRate("USD", 1.35);
    storeEarlierRate("EURO", 1.9);

    QElapsedTimer clock;
    clock.start();
    MAIN* dashboard = ui::forms().get<MAIN>();   // its load refreshes
    const qint64 took = clock.elapsed();

    EXPECT_LT(took, BankDeadlineMs + MarginMs) << "the trickle takes 40 s";
    EXPECT_EQ(askedFor(), QStringList{"/kurlar/today.html?"});
    EXPECT_EQ(dashboard->TxtDvz1Kur->text(), "1,3500");
    EXPECT_EQ(dashboard->TxtDvz2Kur->text(), "1,9000");
    EXPECT_EQ(folder.company("TEST")
                  .scalar("SELECT COUNT(*) FROM Kurlar WHERE Tarih = ?", {text::isoDate(core::today())})
                  .toInt(),
              0);
    EXPECT_FALSE(frame->KurNotu->isHidden());
    EXPECT_EQ(frame->KurNotu->text(), QString::fromUtf8("Kurlar Merkez Bankası'ndan alınamadı."));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// A page that fails leaves the bulletin the rest of the deadline: it is asked,
// and its trickle is cut off within the refresh's one deadline as well. Only
// a page whose failure left too little of the deadline (a machine loaded so
// that the transfer of a short answer took most of it) leaves it unasked.
TEST_F(RatesDeadlineTest, TheBulletinGetsWhatThePageLeft) {
    server.route("/kurlar/today.html", 500, "down");
    server.route("/kurlar/today.xml", trickling());

    QElapsedTimer clock;
    clock.start();
    MAIN* dashboard = ui::forms().get<MAIN>();
    const qint64 took = clock.elapsed();

    EXPECT_LT(took, BankDeadlineMs + MarginMs) << "the trickle takes 40 s";
    const QStringList asked = askedFor();
    if (asked.size() == 1) {
        EXPECT_EQ(asked, QStringList{"/kurlar/today.html?"});
        EXPECT_GE(took, BankDeadlineMs - ShortestFetchMs) << "the bulletin not asked although the page left time";
        std::printf("the page's failure took the deadline on this machine: %lld ms\n", static_cast<long long>(took));
    } else {
        EXPECT_EQ(asked, (QStringList{"/kurlar/today.html?", "/kurlar/today.xml"}));
    }
    EXPECT_EQ(dashboard->TxtDvz1Kur->text(), "0,0000");
    EXPECT_EQ(dashboard->TxtDvz2Kur->text(), "0,0000");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
