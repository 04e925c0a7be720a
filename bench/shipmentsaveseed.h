#pragma once
// What the two shipment save benchmarks (shipment_save_bench, fuelsave_bench)
// share: the company they seed, the shipment they save and the raw statements
// of their floors. Included inside the benchmark's anonymous namespace, after
// its kShipments, kLedgerRows and kPurchases, which size the company.

constexpr int kLines = 40, kExpenses = 19, kAdvances = 10, kFuel = 10;

db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        shipmentdata::prepareCompany(conn);
        db::Transaction t(conn);
        QSqlQuery header(conn.sql());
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
            header.addBindValue(k % 10 == 0 ? 0 : kinds[k % 3]);
            if (!header.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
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
        conn.execute(QStringLiteral("ANALYZE"));
        core::session().UserCode = QStringLiteral("001");
        core::LoadNumberFormats(conn);
        return &conn;
    }();
    return *c;
}

// Statements prepared once per text, bound from QVariants.
class Raw {
public:
    explicit Raw(sqlite3* h) : h_(h) {}
    ~Raw() {
        for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    }
    void run(const char* sql, std::initializer_list<QVariant> values) {
        sqlite3_stmt*& s = statements_[sql];
        if (!s) sqlite3_prepare_v3(h_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        int i = 1;
        std::vector<QByteArray> texts;
        texts.reserve(values.size());
        for (const QVariant& v : values) {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong: sqlite3_bind_int64(s, i, v.toLongLong()); break;
            case QMetaType::Double: sqlite3_bind_double(s, i, v.toDouble()); break;
            default:
                if (!v.isValid()) {
                    sqlite3_bind_null(s, i);
                } else {
                    texts.push_back(v.toString().toUtf8());
                    sqlite3_bind_text(s, i, texts.back().constData(), int(texts.back().size()), SQLITE_STATIC);
                }
            }
            ++i;
        }
        if (sqlite3_step(s) != SQLITE_DONE) throw AppError(err::InvalidProcedureCall, QString::fromUtf8(sqlite3_errmsg(h_)));
        sqlite3_reset(s);
    }
    void exec(const char* sql) { sqlite3_exec(h_, sql, nullptr, nullptr, nullptr); }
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

const char* const HeaderInsert =
    "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, islem_Kod, "
    "User_Code) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const HeaderUpdate =
    "UPDATE Kayit SET Tarih=?, B_Hs=?, B_Gr=?, B_MID=?, A_Hs=?, A_Gr=?, A_MID=?, Evrak_Kodu=?, Evrak_No=?, "
    "islem_Kod=?, User_Code=? WHERE Kayit_No=?";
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
const char* const AdvanceInsert = "INSERT INTO Avans_YD (Sefer_No, Tutar, P_Birim, Durum, Kayit_No) VALUES (?, ?, ?, ?, ?)";
const char* const AdvanceUpdate = "UPDATE Avans_YD SET Sefer_No=?, Tutar=?, P_Birim=?, Durum=? WHERE Kayit_No=?";
const char* const NextK = "UPDATE Evr SET Evr_No = Evr_No + 1 WHERE On_Taki = 'K'";
const char* const InvoiceInsert =
    "INSERT INTO Fatura (Evrak_No, Kdv_Dahil, Genel_Toplam_Isk, Toplam_Isk, Isk_BrmFyt) VALUES (?, 0, 0, 0, 0)";
const char* const InvoiceUpdate =
    "UPDATE Fatura SET Kdv_Dahil=0, Genel_Toplam_Isk=0, Toplam_Isk=0, Isk_BrmFyt=0, Kdv_Var=1 WHERE Evrak_No=?";
const char* const OrderInsert =
    "INSERT INTO Cari_Sip (Kayit_No, Aciklama, islem_Dvz, Evrak_No, Vade, B_Fiyat, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2, "
    "iskonto_Oran, iskonto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const OrderUpdate =
    "UPDATE Cari_Sip SET Aciklama=?, islem_Dvz=?, Evrak_No=?, Vade=?, B_Fiyat=?, Tutar_Ytl=?, Tutar_Dvz1=?, "
    "Tutar_Dvz2=? WHERE Kayit_No=?";
const char* const OrderGoodsInsert =
    "INSERT INTO Stok_Sip (Kayit_No, Stok_Kodu, Giren1, Cikan1, Birim1, Giren2, Cikan2, Birim2, Aciklama1, Aciklama2, "
    "KDV, Lot_No, Depo_Kodu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)";
const char* const OrderGoodsUpdate =
    "UPDATE Stok_Sip SET Stok_Kodu=?, Giren1=?, Cikan1=?, Birim1=?, Giren2=?, Cikan2=?, Birim2=?, Aciklama1=?, "
    "Aciklama2=?, KDV=? WHERE Kayit_No=?";
const char* const GoodsInsert =
    "INSERT INTO Stok_H (Kayit_No, Lot_No, Stok_Kodu, Giren1, Cikan1, Birim1, Giren2, Cikan2, Birim2, Aciklama1, "
    "Aciklama2, KDV, Depo_Kodu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const GoodsUpdate =
    "UPDATE Stok_H SET Lot_No=?, Stok_Kodu=?, Giren1=?, Cikan1=?, Birim1=?, Giren2=?, Cikan2=?, Birim2=?, Aciklama1=?, "
    "Aciklama2=?, KDV=? WHERE Kayit_No=?";
