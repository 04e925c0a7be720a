#include "company/SIRKETLIST.h"

#include <QDir>

#include "company/SIRKETAC.h"
#include "company/SIRKETBILGILERI.h"
#include "company/companyfiles.h"
#include "company/windows.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/wheel.h"

namespace {

QString listedPath(const QString& fileName) { return QDir(company::companyFolder()).filePath(fileName); }

db::Connection& openListed(const QString& fileName) { return db::Connection::open(db::connectionString(listedPath(fileName))); }

bool shown(ui::Form* f) { return f && f->isVisible(); }

}  // namespace

SIRKETLIST::SIRKETLIST() : Form(QStringLiteral("SIRKETLIST"))
{
    setCaption(QStringLiteral("Şirket Listesi"));
    setBackColor(ui::windowBackground());
    setFormSize(6135, 5310);
    ui::place(this, {
        {GRID1, "GRID1", QString(), 240, 240, 5655, 4455},
        {Frames1, "Frames1", QStringLiteral("Şirket Listeleri"), 0, 0, 1000, 600},
    });
    ui::place(Frames1, {{xxx, "xxx", QStringLiteral("X"), 60, 240, 255, 255}});
    Frames1->setVisible(false);
    GRID1->onClick = [this] { pick(); };
    // Enter on the grid picks as a click does.
    GRID1->onKeyPress = [this](int& key) {
        if (key == ui::key::Return) {
            key = 0;
            pick();
        }
    };
    xxx->onClick = [this] { unload(); };
}

void SIRKETLIST::onLoad()
{
    if (core::session().CompanyConnectionString.isEmpty()) {
        unload();
        return;
    }
    ui::HookMouseWheel(this);
    fillList();
    bringToFront();
}

void SIRKETLIST::onActivate() { ui::HookMouseWheel(this); }

void SIRKETLIST::onResize() { company::sendDashboardBack(); }

void SIRKETLIST::fillList()
{
    GRID1->setCols(4);
    GRID1->setRows(1);
    const char* headers[] = {"Şirket Kodu", "Şirket Adı", "Dönem/Yılı", "Veri Tabanı"};
    const int widths[] = {1000, 2000, 800, 1500};
    for (int col = 0; col < 4; ++col) {
        GRID1->setTextMatrix(0, col, QString::fromUtf8(headers[col]));
        GRID1->setColWidth(col, widths[col]);
    }
    // A file that cannot be read as a company database is left out; the rest are listed.
    for (const QString& file : company::companyDatabaseFiles()) {
        QStringList cells;
        // Each file is open only while its row is read, and taken as it is: the
        // list neither upgrades a company's file nor keeps it open.
        const bool read = ui::ignoreErrors([&] {
            const auto c = db::Connection::openAsIs(listedPath(file));
            c->each(QStringLiteral("SELECT SIRKETCODE, SIRKETAD, DONEM FROM SIRKET LIMIT 1"), {},
                    [&](const db::Row& r) { cells = {r.text(0), r.text(1), r.text(2)}; });
            if (cells.isEmpty())
                throw AppError(err::NoCurrentRecord, file);
        });
        if (!read)
            continue;
        const int row = GRID1->Rows();
        GRID1->setRows(row + 1);
        for (int col = 0; col < 3; ++col)
            GRID1->setTextMatrix(row, col, cells[col]);
        GRID1->setTextMatrix(row, 3, file);
    }
}

void SIRKETLIST::pick()
{
    GRID1->setCol(3);
    const QString file = GRID1->Rows() > 1 && GRID1->Row() > 0 ? GRID1->TextMatrix(GRID1->Row(), 3) : QString();
    if (file.isEmpty())
        throw AppError(err::DatabaseFileNotFound, QStringLiteral("Şirket seçilmedi."));
    db::Connection& c = openListed(file);
    db::Recordset rs(c, QStringLiteral("SELECT * FROM SIRKET"));
    if (rs.Eof())
        throw AppError(err::NoCurrentRecord, QStringLiteral("Şirket kaydı bulunamadı: %1").arg(file));
    auto* companyWindow = ui::forms().find<SIRKETAC>();
    auto* settings = ui::forms().find<SIRKETBILGILERI>();
    if (shown(companyWindow)) {
        SIRKETAC& w = *companyWindow;
        const QList<QPair<const char*, ui::TextBox*>> boxes = {
            {"SIRKETCODE", w.CODETEXT}, {"SIRKETAD", w.ADTEXT}, {"Adres", w.ADRTEXT}, {"VD", w.VDTEXT},
            {"VN", w.VNTEXT}};
        for (const auto& [column, box] : boxes)
            box->setText(rs.text(QLatin1String(column)));
        w.DONEMCOMBO->setText(rs.text(QStringLiteral("DONEM")));
        w.ILCOMBO->setText(rs.text(QStringLiteral("il")));
        w.TxtTel->setText(rs.text(QStringLiteral("Tel1")));
        w.TxtFax->setText(rs.text(QStringLiteral("Fax")));
        w.TxtWeb->setText(rs.text(QStringLiteral("Web")));
        w.TxtEmail->setText(rs.text(QStringLiteral("email")));
        if (const QString logo = rs.text(QStringLiteral("LOGO")); !logo.isEmpty())
            w.LOGOAC.FileName = logo;
        w.bringToFront();
        w.setFocus();
    } else if (shown(settings)) {
        settings->showSettings(c);
    }
    unload();
}
