// What the two shipment save benchmarks (shipment_save_bench, fuelsave_bench)
// share: the company they seed, the shipment they save and their one floor (the
// same rows written bare on the raw handle, writeRaw). Included inside the
// benchmark's anonymous namespace, after its kShipments, kLedgerRows and
// kPurchases, which size the company; without an include guard, so that both
// files get their copy when the build compiles them as one unit.

constexpr int kLines = 40, kExpenses = 19, kAdvances = 10, kFuel = 10;

// Gives every caller the same connection. The first call seeds the whole ledger inside the static
// initialiser, so it should happen before any timing starts; later calls return the stored pointer
// at once.
db::Connection& company() {
    // Static because the database file must outlive this call; QTemporaryDir deletes its folder
    // when it is destroyed, which here is at program exit. It also lets the lambda below use it
    // without a capture.
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        shipmentdata::prepareCompany(conn);
        // One transaction spans all the seeding inserts, so SQLite does not commit each row on its
        // own.
        db::Transaction t(conn);
        QSqlQuery header(conn.sql());
        // Only two values are bound per row, the entry number and then Evrak_Kodu; the
        // addBindValue calls in the loop must keep that order. Executing the query starts the
        // positions over for the next row.
        header.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                      "Evrak_Kodu, Evrak_No, islem_Kod, User_Code, Sil) "
                                      "VALUES (?, '2025-06-01', 120, '01', 'A1', 600, '01', '001', ?, 'K1', 0, '001', 0)"));
        QSqlQuery money(conn.sql());
        money.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, "
                                     "Tutar_Dvz2, KDV) VALUES (?, 'GİDER', 'YTL', 100, 0, 0, 0)"));
        QSqlQuery line(conn.sql());
        line.prepare(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Mal_Kodu, Gond, Alici, Ftr_MID1, "
                                    "Yuk_Yeri, Bos_Yeri, Arac_No, Tutar_Ytl) VALUES (?, ?, '20001', 'A1', 'A2', 'A1', "
                                    "'0052', '49', 11, 25)"));
        // Every tenth ledger row is a shipment's load line; the others carry a money line.
        for (int k = 1; k <= kLedgerRows; ++k) {
            header.addBindValue(k);
            // Revenue headers of load lines, sales, cash and expense postings, no purchase.
            const int kinds[] = {1, 9, 22};
            // Worked through: k = 1 gives kinds[1] = 9, k = 2 gives 22, k = 3 gives 1, and k = 10
            // gives 0. Code 2 never appears here, because the batch queries below take it as the
            // mark of a purchase.
            header.addBindValue(k % 10 == 0 ? 0 : kinds[k % 3]);
            if (!header.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            // The second test stops the load lines once every shipment has one. With 100
            // shipments, entry 1000 becomes the line of shipment 100, while entry 1010 keeps its
            // code 0 header but gets a money row instead.
            if (k % 10 == 0 && k / 10 <= kShipments) {
                line.addBindValue(k);
                line.addBindValue(k / 10);
                if (!line.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            } else {
                money.addBindValue(k);
                if (!money.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            }
        }
        // The fuel purchases, batches 1..n, after the other postings.
        QSqlQuery bought(conn.sql()), boughtMoney(conn.sql()), boughtGoods(conn.sql());
        bought.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                      "Evrak_Kodu, Evrak_No, islem_Kod, User_Code, Sil) "
                                      "VALUES (?, '2025-06-01', 153, '01', 'Y1', 320, '01', 'A3', 2, 'A1', 6, '001', 0)"));
        boughtMoney.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, "
                                           "Tutar_Dvz2, KDV) VALUES (?, 'ALIŞ', 'YTL', 1000, 0, 0, 18)"));
        boughtGoods.prepare(QStringLiteral("INSERT INTO Stok_H (Kayit_No, Lot_No, Stok_Kodu, Giren1, Cikan1, Birim1, "
                                           "Depo_Kodu, KDV) VALUES (?, ?, 'Y1', 400, 0, 'LT', '01', 18)"));
        // Entry numbers carry on from the ledger rows, so none collides: with 5000 ledger rows,
        // purchase 1 is entry 5001 and holds batch 1. Each purchase needs its header, money and
        // goods rows under the same number, since the batch queries join goods to headers on it.
        for (int n = 1; n <= kPurchases; ++n) {
            const int k = kLedgerRows + n;
            bought.addBindValue(k);
            boughtMoney.addBindValue(k);
            boughtGoods.addBindValue(k);
            boughtGoods.addBindValue(n);
            if (!bought.exec() || !boughtMoney.exec() || !boughtGoods.exec())
                throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
        }
        t.commit();
        // Runs once the tables are full, so that the planner's statistics describe the seeded
        // sizes and not empty tables.
        conn.execute(QStringLiteral("ANALYZE"));
        // The same user code as in the seeded headers and in the ones writeRaw writes.
        core::session().UserCode = QStringLiteral("001");
        core::LoadNumberFormats(conn);
        return &conn;
    }();
    return *c;
}

// Statements prepared once per text, bound from QVariants.
class Raw {
public:
    // The handle is borrowed: the destructor finalizes the statements but leaves the connection
    // open. A Raw must therefore be destroyed before its connection is closed.
    explicit Raw(sqlite3* h) : h_(h) {}
    ~Raw() {
        for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    }
    // Binds the values by position, from 1, and runs the statement to its end. The list must cover
    // every placeholder on each call, because a reset keeps old bindings and the text ones point
    // into buffers that are gone once the call returns.
    void run(const char* sql, std::initializer_list<QVariant> values) {
        // The map is keyed by the pointer, not by the characters. Pass string constants that live
        // as long as this object; a reused buffer could find the statement of an earlier text. A
        // new key starts as null, which triggers the prepare.
        sqlite3_stmt*& s = statements_[sql];
        if (!s) sqlite3_prepare_v3(h_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        int i = 1;
        // Owns the UTF-8 bytes until the step is done. SQLITE_STATIC tells SQLite not to copy
        // them, so this vector has to stay outside the loop.
        std::vector<QByteArray> texts;
        texts.reserve(values.size());
        for (const QVariant& v : values) {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong: sqlite3_bind_int64(s, i, v.toLongLong()); break;
            case QMetaType::Double: sqlite3_bind_double(s, i, v.toDouble()); break;
            default:
                // An invalid QVariant, such as writeRaw's none, becomes NULL. A default QString
                // inside a QVariant is still valid and goes in as empty text, so the two are not
                // interchangeable in the value lists.
                if (!v.isValid()) {
                    sqlite3_bind_null(s, i);
                } else {
                    texts.push_back(v.toString().toUtf8());
                    sqlite3_bind_text(s, i, texts.back().constData(), int(texts.back().size()), SQLITE_STATIC);
                }
            }
            ++i;
        }
        // Only statements that return no rows fit here: a SELECT that finds a row gives SQLITE_ROW
        // and would throw. An UPDATE that matches nothing still ends in SQLITE_DONE and passes.
        if (sqlite3_step(s) != SQLITE_DONE) throw AppError(err::InvalidProcedureCall, QString::fromUtf8(sqlite3_errmsg(h_)));
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next call depends on this.
        sqlite3_reset(s);
    }
    // Compiles its text on every call and bypasses the statement cache, unlike run and one.
    void exec(const char* sql) { sqlite3_exec(h_, sql, nullptr, nullptr, nullptr); }
    // Reads the first column of the first row as an integer, so a REAL result loses its fraction.
    // The value is taken before the reset, which ends the read and lets the next call start from
    // the first row again.
    qint64 one(const char* sql) {
        sqlite3_stmt*& s = statements_[sql];
        if (!s) sqlite3_prepare_v3(h_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        sqlite3_step(s);
        const qint64 v = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        return v;
    }

private:
    sqlite3* h_;
    std::map<const char*, sqlite3_stmt*> statements_;
};

// In most insert and update pairs below, the insert binds Kayit_No first and the update binds it
// last, in the WHERE clause, with the shared columns in the same order. A column added to one text
// must be added to its partner and to both value lists in writeRaw.
const char* const HeaderInsert =
    "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, islem_Kod, "
    "User_Code) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const HeaderUpdate =
    "UPDATE Kayit SET Tarih=?, B_Hs=?, B_Gr=?, B_MID=?, A_Hs=?, A_Gr=?, A_MID=?, Evrak_Kodu=?, Evrak_No=?, "
    "islem_Kod=?, User_Code=? WHERE Kayit_No=?";
// Takes 41 values: the entry number, then the 40 columns in the order of the cols list in
// writeRaw.
const char* const LineInsert =
    "INSERT INTO Sefer_H_Yd (Kayit_No, Grupaj, tarih, Sefer_No, Mal_Kodu, Miktar, Brm, MiktarKG, B_Fiyat, Tutar_Ytl, "
    "Tutar_Usd, Tutar_Euro, islem_Dvz, Ftr_MID1, Gond, Alici, Yuk_Yeri, Bos_Yeri, Arac_No, Arac_No2, Yuk_ilce, "
    "Bos_ilce, MESAFE, Sofor_Kod, BORCLU, irs_Tarih, irs_No, Tasima_Tur, Bos_Tarihi, K_No, KS_No, K_Bilgisi, Poz_No, "
    "Gmrk1, Gmrk1Adr, Gmrk1Trh, GMRK2, Gmrk2Adr, Gmrk2Trh, Yuk_Adr, Bos_Adr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const LineUpdate =
    "UPDATE Sefer_H_Yd SET Grupaj=?, tarih=?, Sefer_No=?, Mal_Kodu=?, Miktar=?, Brm=?, MiktarKG=?, B_Fiyat=?, "
    "Tutar_Ytl=?, Tutar_Usd=?, Tutar_Euro=?, islem_Dvz=?, Ftr_MID1=?, Gond=?, Alici=?, Yuk_Yeri=?, Bos_Yeri=?, "
    "Arac_No=?, Arac_No2=?, Yuk_ilce=?, Bos_ilce=?, MESAFE=?, Sofor_Kod=?, BORCLU=?, irs_Tarih=?, irs_No=?, "
    "Tasima_Tur=?, Bos_Tarihi=?, K_No=?, KS_No=?, K_Bilgisi=?, Poz_No=?, Gmrk1=?, Gmrk1Adr=?, Gmrk1Trh=?, GMRK2=?, "
    "Gmrk2Adr=?, Gmrk2Trh=?, Yuk_Adr=?, Bos_Adr=? WHERE Kayit_No=?";
const char* const MoneyInsert =
    "INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, iskonto_Oran, iskonto, Vade, Tutar_Ytl, B_Fiyat, "
    "Tutar_Dvz1, Tutar_Dvz2, KDV) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const MoneyUpdate =
    "UPDATE Cari_H SET Aciklama=?, islem_Dvz=?, Doviz_Kuru=?, iskonto_Oran=?, iskonto=?, Vade=?, Tutar_Ytl=?, "
    "B_Fiyat=?, Tutar_Dvz1=?, Tutar_Dvz2=?, KDV=? WHERE Kayit_No=?";
const char* const ExpenseInsert =
    "INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, tarih, Evrak_No, Km, Miktar, Alinan_Firma, Masraf_Kod, Arac_No, "
    "Yer1, Yer2, Kdv_Kayit_No, Odeme_Kayit_No) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const ExpenseUpdate =
    "UPDATE Masraf_H_Yd SET Sefer_No=?, tarih=?, Evrak_No=?, Km=?, Miktar=?, Alinan_Firma=?, Masraf_Kod=?, Arac_No=?, "
    "Yer1=?, Yer2=?, Kdv_Kayit_No=?, Odeme_Kayit_No=? WHERE Kayit_No=?";
// Here the insert also has Kayit_No last, so both advance statements take the very same value
// list.
const char* const AdvanceInsert = "INSERT INTO Avans_YD (Sefer_No, Tutar, P_Birim, Durum, Kayit_No) VALUES (?, ?, ?, ?, ?)";
const char* const AdvanceUpdate = "UPDATE Avans_YD SET Sefer_No=?, Tutar=?, P_Birim=?, Durum=? WHERE Kayit_No=?";
// Raises the counter without returning it; the caller that needs the number reads it with a
// separate SELECT.
const char* const NextK = "UPDATE Evr SET Evr_No = Evr_No + 1 WHERE On_Taki = 'K'";
const char* const InvoiceInsert =
    "INSERT INTO Fatura (Evrak_No, Kdv_Dahil, Genel_Toplam_Isk, Toplam_Isk, Isk_BrmFyt) VALUES (?, 0, 0, 0, 0)";
// Kdv_Var is set only here, not in the insert. writeRaw runs this for new invoices too, so a new
// row gets both statements.
const char* const InvoiceUpdate =
    "UPDATE Fatura SET Kdv_Dahil=0, Genel_Toplam_Isk=0, Toplam_Isk=0, Isk_BrmFyt=0, Kdv_Var=1 WHERE Evrak_No=?";
const char* const OrderInsert =
    "INSERT INTO Cari_Sip (Kayit_No, Aciklama, islem_Dvz, Evrak_No, Vade, B_Fiyat, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2, "
    "iskonto_Oran, iskonto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Leaves the two discount columns as the insert wrote them, so it binds nine values against the
// insert's eleven.
const char* const OrderUpdate =
    "UPDATE Cari_Sip SET Aciklama=?, islem_Dvz=?, Evrak_No=?, Vade=?, B_Fiyat=?, Tutar_Ytl=?, Tutar_Dvz1=?, "
    "Tutar_Dvz2=? WHERE Kayit_No=?";
const char* const OrderGoodsInsert =
    "INSERT INTO Stok_Sip (Kayit_No, Stok_Kodu, Giren1, Cikan1, Birim1, Giren2, Cikan2, Birim2, Aciklama1, Aciklama2, "
    "KDV, Lot_No, Depo_Kodu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)";
// Lot_No and Depo_Kodu are not touched on a rewrite; the insert fixes the first at 0 and binds the
// second last.
const char* const OrderGoodsUpdate =
    "UPDATE Stok_Sip SET Stok_Kodu=?, Giren1=?, Cikan1=?, Birim1=?, Giren2=?, Cikan2=?, Birim2=?, Aciklama1=?, "
    "Aciklama2=?, KDV=? WHERE Kayit_No=?";
const char* const GoodsInsert =
    "INSERT INTO Stok_H (Kayit_No, Lot_No, Stok_Kodu, Giren1, Cikan1, Birim1, Giren2, Cikan2, Birim2, Aciklama1, "
    "Aciklama2, KDV, Depo_Kodu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Rewrites the batch as well, so a rewritten issue takes the batch worked out at that moment, but
// keeps its Depo_Kodu.
const char* const GoodsUpdate =
    "UPDATE Stok_H SET Lot_No=?, Stok_Kodu=?, Giren1=?, Cikan1=?, Birim1=?, Giren2=?, Cikan2=?, Birim2=?, Aciklama1=?, "
    "Aciklama2=?, KDV=? WHERE Kayit_No=?";

// The batch of a goods line, read as the posting once read it: down the index on
// the batch to the first line of a live purchase; and the batches kept as text.
const char* const WalkedPurchaseBatch =
    "SELECT S.Lot_No FROM Stok_H S CROSS JOIN Kayit K ON K.Kayit_No = S.Kayit_No "
    "WHERE S.Lot_No < '' AND K.Sil = 0 AND K.Evrak_Kodu = 2 ORDER BY S.Lot_No DESC LIMIT 1";
// The cast makes the maximum numeric: as text '9' would beat '10'. COALESCE turns the NULL of an
// empty set into 0, so a row always comes back. CROSS JOIN makes SQLite keep Stok_H as the outer
// table.
const char* const TextPurchaseBatch =
    "SELECT COALESCE(MAX(CAST(S.Lot_No AS REAL)), 0) FROM Stok_H S CROSS JOIN Kayit K ON K.Kayit_No = S.Kayit_No "
    "WHERE S.Lot_No >= '' AND K.Sil = 0 AND K.Evrak_Kodu = 2";
// If several rows share the carnet number, only the one with the lowest ID is stamped. If none has
// it, the subquery is NULL and nothing is updated.
const char* const CarnetStamp =
    "UPDATE Karne_Tanim SET Plaka=?, Ver_Trh=?, SOFOR=? WHERE ID = (SELECT ID FROM Karne_Tanim WHERE Karne_No=? "
    "ORDER BY ID LIMIT 1)";
// Serves both a new shipment and a rewrite. The conflict clause needs a unique index or primary
// key on Sefer_No, or SQLite rejects the statement.
const char* const RatesUpsert =
    "INSERT INTO Sefer_Kur (Sefer_No, Usd_Kur, Euro_Kur) VALUES (?, ?, ?) ON CONFLICT(Sefer_No) DO UPDATE SET "
    "Usd_Kur=excluded.Usd_Kur, Euro_Kur=excluded.Euro_Kur";

// The floor: the rows of one shipment written bare, with prepared statements on
// the raw handle, as the program's save writes them: the new shipment (rewrite
// false) or its rewrite in place (rewrite true, first entry number known). Each
// fuel issue's batch is one above the highest of topPurchaseBatch and the text batches.
struct RawShipment {
    // The caller sets number and firstEntry before either kind of write; writeRaw reads them and
    // does not move them on.
    qint64 number = 0;
    qint64 firstEntry = 0;
    // Filled by writeRaw for a new shipment and read again on its rewrite, so the same object must
    // be passed both times for the advances to keep their document number.
    QString K;
};

// Uses 127 consecutive entry numbers: 40 lines, 19 × 3 for expenses, 10 advances and 10 × 2 for
// fuel. A rewrite finds its rows only by walking the same order from the same first entry, so
// changing a count or moving a block breaks rewrites of rows already written. It opens no
// transaction; outside one, SQLite commits every statement separately.
void writeRaw(Raw& raw, RawShipment& s, bool rewrite, const char* topPurchaseBatch = WalkedPurchaseBatch) {
    const QVariant day = QStringLiteral("2026-03-04"), none;
    const QVariant user = QStringLiteral("001"), carnet = shipmentdata::kCarnet;
    qint64 k = s.firstEntry;
    // Captures k by reference and writes under its current value, so each header call must come
    // before the ++k that ends its entry.
    const auto header = [&](const QVariant& bHs, const QVariant& bGr, const QVariant& bMid, const QVariant& aHs,
                            const QVariant& aGr, const QVariant& aMid, int doc, const QVariant& docNo, int type) {
        if (rewrite)
            raw.run(HeaderUpdate, {day, bHs, bGr, bMid, aHs, aGr, aMid, doc, docNo, type, user, k});
        else
            raw.run(HeaderInsert, {k, day, bHs, bGr, bMid, aHs, aGr, aMid, doc, docNo, type, user});
    };
    raw.run(CarnetStamp, {shipmentdata::kPlate, day, shipmentdata::kDriver, carnet});
    for (int i = 0; i < kLines; ++i, ++k) {
        header(120, QStringLiteral("01"), QStringLiteral("A1"), 600, QStringLiteral("01"), QStringLiteral("001"), 0,
               carnet, 0);
        // The amounts agree with the rates stored at the end: 10 × 2.5 = 25, 25 / 1.5 = 16.67 and
        // 25 / 2 = 12.5.
        const std::initializer_list<QVariant> cols = {
            0, day, s.number, QStringLiteral("20001"), 10.0, QStringLiteral("KG"), 1000.0, 2.5, 25.0, 16.67, 12.5,
            QStringLiteral("YTL"), QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("A2"),
            QStringLiteral("0052"), QStringLiteral("49"), 11, 12, QStringLiteral("İSTANBUL"), QStringLiteral("KÖLN"),
            2500.0, 21, QStringLiteral("G"), day, carnet, 1, none, QStringLiteral("KNT-1"), QString(), QString(),
            QString(), QString(), QString(), none, QString(), QString(), none, 0, 0};
        // run takes an initializer_list, which cannot be built from a vector, so the 41 elements
        // are spelled out. Only the place of the entry number differs: at the end for the update,
        // at the front for the insert.
        if (rewrite) {
            std::vector<QVariant> v(cols);
            v.push_back(k);
            raw.run(LineUpdate, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                                 v[13], v[14], v[15], v[16], v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24],
                                 v[25], v[26], v[27], v[28], v[29], v[30], v[31], v[32], v[33], v[34], v[35], v[36],
                                 v[37], v[38], v[39], v[40]});
        } else {
            std::vector<QVariant> v{k};
            v.insert(v.end(), cols);
            raw.run(LineInsert, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                                 v[13], v[14], v[15], v[16], v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24],
                                 v[25], v[26], v[27], v[28], v[29], v[30], v[31], v[32], v[33], v[34], v[35], v[36],
                                 v[37], v[38], v[39], v[40]});
        }
    }
    const QString text = shipmentdata::kPlate + " / S.No:" + QString::number(s.number) + " / OTOYOL VE KÖPRÜ";
    // Writes the Cari_H row of entry k with both foreign amounts at 0. The advances carry a
    // foreign amount and therefore bind MoneyInsert and MoneyUpdate themselves.
    const auto money = [&](const QVariant& description, const QVariant& currency, const QVariant& rate,
                           const QVariant& due, double ytl, double vat) {
        if (rewrite)
            raw.run(MoneyUpdate, {description, currency, rate, 0, 0, due, ytl, 0, 0.0, 0.0, vat, k});
        else
            raw.run(MoneyInsert, {k, description, currency, rate, 0, 0, due, ytl, 0, 0.0, 0.0, vat});
    };
    // Each expense makes three entries: 100 net, 18 tax and 118 paid. Account 770 stands on the A
    // side of the first two and on the B side of the third, so it comes out even.
    for (int i = 0; i < kExpenses; ++i) {
        const QVariant doc = QStringLiteral("E%1").arg(i + 1);
        // Kept because the expense row is filed under the first of the three entries. If that is
        // 41, k has reached 44 by the time the row is written, so k - 2 = 42 is the tax entry and
        // k - 1 = 43 the payment.
        const qint64 expense = k;
        header(740, QStringLiteral("01"), QStringLiteral("001"), 770, QStringLiteral("01"), QStringLiteral("001"), 22,
               doc, 36);
        money(text, QStringLiteral("YTL"), 0, day, 100.0, 0);
        ++k;
        header(191, QStringLiteral("01"), QStringLiteral("001"), 770, QStringLiteral("01"), QStringLiteral("001"), 22,
               doc, 36);
        money(QString(), QStringLiteral("YTL"), 0, day, 18.0, 18);
        ++k;
        header(770, QStringLiteral("01"), QStringLiteral("001"), 100, QStringLiteral("01"), QStringLiteral("001"), 10,
               doc, 36);
        money(text, QStringLiteral("YTL"), 0, day, 118.0, 0);
        ++k;
        if (rewrite)
            raw.run(ExpenseUpdate, {s.number, day, doc, 0.0, 1.0, QStringLiteral("GENEL GİDERLER"), 3, 11,
                                    QStringLiteral("TÜRKİYE"), QStringLiteral("İSTANBUL"), k - 2, k - 1, expense});
        else
            raw.run(ExpenseInsert, {expense, s.number, day, doc, 0.0, 1.0, QStringLiteral("GENEL GİDERLER"), 3, 11,
                                    QStringLiteral("TÜRKİYE"), QStringLiteral("İSTANBUL"), k - 2, k - 1});
    }
    // Must precede the advances, whose headers carry s.K. The counter is raised first and then
    // read, so the shipment gets the new number; a rewrite draws none.
    if (!rewrite) {
        raw.run(NextK, {});
        s.K = QStringLiteral("K%1").arg(raw.one("SELECT Evr_No FROM Evr WHERE On_Taki = 'K'"));
    }
    const QString advanceText = shipmentdata::kPlate + " / S.No: " + QString::number(s.number) + "/ V.AVANS ";
    for (int i = 0; i < kAdvances; ++i, ++k) {
        header(195, QStringLiteral("01"), QStringLiteral("001"), 100, QStringLiteral("01"), QStringLiteral("001"), 23,
               s.K, 63);
        // The local amount is the foreign one times the rate: 100 USD × 1.5 = 150.
        if (rewrite)
            raw.run(MoneyUpdate, {advanceText, QStringLiteral("USD"), 1.5, 0, 0, day, 150.0, 0, 100.0, 0.0, 0, k});
        else
            raw.run(MoneyInsert, {k, advanceText, QStringLiteral("USD"), 1.5, 0, 0, day, 150.0, 0, 100.0, 0.0, 0});
        if (rewrite)
            raw.run(AdvanceUpdate, {s.number, 150.0, QStringLiteral("USD"), QStringLiteral("B"), k});
        else
            raw.run(AdvanceInsert, {s.number, 150.0, QStringLiteral("USD"), QStringLiteral("B"), k});
    }
    const QString bought = QString::number(s.number) + " Sef.No.\\" + shipmentdata::kPlate + "\\" +
                           shipmentdata::kDriver + "\\Yakıt Alımı";
    const QString issued = QString::number(s.number) + " Sef.No.\\" + shipmentdata::kPlate + "\\" +
                           shipmentdata::kDriver + "\\Verilen Yakıt";
    // Every turn uses two entries with one document number: an order that brings in 5 TON or 100
    // LT, then an issue that takes the same out. The amount is 100 × 30 = 3000 on both.
    for (int i = 0; i < kFuel; ++i) {
        // For shipment 5 the numbers run from 2YD5 to 11YD5. They do not come from the K counter,
        // though a new shipment still raises it once per turn.
        const QVariant doc = QStringLiteral("%1YD%2").arg(i + 2).arg(s.number);
        if (!rewrite) {
            raw.run(NextK, {});
            raw.run(InvoiceInsert, {doc});
        }
        header(153, QStringLiteral("01"), QStringLiteral("Y1"), 320, QStringLiteral("01"), QStringLiteral("A3"), 8,
               doc, 6);
        if (rewrite) {
            raw.run(OrderUpdate, {bought, QStringLiteral("YTL"), doc, none, 30.0, 3000.0, 0.0, 0.0, k});
            raw.run(OrderGoodsUpdate, {QStringLiteral("Y1"), 5.0, 0.0, QStringLiteral("TON"), 100.0, 0.0,
                                       QStringLiteral("LT"), QStringLiteral("MAZOT"), QString(), 18.0, k});
        } else {
            raw.run(OrderInsert, {k, bought, QStringLiteral("YTL"), doc, none, 30.0, 3000.0, 0.0, 0.0, 0.0, 0.0});
            raw.run(OrderGoodsInsert, {k, QStringLiteral("Y1"), 5.0, 0.0, QStringLiteral("TON"), 100.0, 0.0,
                                       QStringLiteral("LT"), QStringLiteral("MAZOT"), QString(), 18.0,
                                       QStringLiteral("01")});
        }
        // Separates the order from the issue; the header, money and goods rows below belong to the
        // second entry.
        ++k;
        raw.run(InvoiceUpdate, {doc});
        header(740, QStringLiteral("01"), QStringLiteral("001"), 153, QStringLiteral("01"), QStringLiteral("Y1"), 30,
               doc, 69);
        money(issued, QStringLiteral("YTL"), 0, none, 3000.0, 18);
        // If the highest numeric batch is 500 and the highest text one 12, the issue gets 501.
        // Issues are headed with code 30 and the queries count only code 2, so one issue does not
        // raise the batch of the next.
        const qint64 batch = std::max(raw.one(topPurchaseBatch), raw.one(TextPurchaseBatch)) + 1;
        if (rewrite)
            raw.run(GoodsUpdate, {batch, QStringLiteral("Y1"), 0.0, 5.0, QStringLiteral("TON"), 0.0, 100.0,
                                  QStringLiteral("LT"), QStringLiteral("MAZOT"), QString(), 18.0, k});
        else
            raw.run(GoodsInsert, {k, batch, QStringLiteral("Y1"), 0.0, 5.0, QStringLiteral("TON"), 0.0, 100.0,
                                  QStringLiteral("LT"), QStringLiteral("MAZOT"), QString(), 18.0,
                                  QStringLiteral("01")});
        ++k;
    }
    raw.run(RatesUpsert, {s.number, 1.5, 2.0});
}

// Asks for the same four counts that writeRaw loops over, so the saved shipment and its floor stay
// equal in size.
shipment::save::ShipmentSnapshot newShipment() {
    return shipmentdata::shipment(kLines, kExpenses, kAdvances, kFuel);
}
