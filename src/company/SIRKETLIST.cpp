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

QString textOf(const QVariant& v) { return db::isNull(v) || db::isEmpty(v) ? QString() : v.toString(); }

db::Connection& openListed(const QString& fileName)
{
    return db::Connection::open(db::connectionString(QDir(company::companyFolder()).filePath(fileName)));
}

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
        const bool read = ui::ignoreErrors([&] {
            db::Recordset rs(openListed(file), QStringLiteral("SELECT * FROM SIRKET"));
            if (rs.Eof())
                throw AppError(err::NoCurrentRecord, file);
            cells = {textOf(rs[QStringLiteral("SIRKETCODE")]), textOf(rs[QStringLiteral("SIRKETAD")]),
                     textOf(rs[QStringLiteral("DONEM")])};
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
            box->setText(textOf(rs[QLatin1String(column)]));
        w.DONEMCOMBO->setText(textOf(rs[QStringLiteral("DONEM")]));
        w.ILCOMBO->setText(textOf(rs[QStringLiteral("il")]));
        w.TxtTel->setText(textOf(rs[QStringLiteral("Tel1")]));
        w.TxtFax->setText(textOf(rs[QStringLiteral("Fax")]));
        w.TxtWeb->setText(textOf(rs[QStringLiteral("Web")]));
        w.TxtEmail->setText(textOf(rs[QStringLiteral("email")]));
        if (const QString logo = textOf(rs[QStringLiteral("LOGO")]); !logo.isEmpty())
            w.LOGOAC.FileName = logo;
        w.bringToFront();
        w.setFocus();
    } else if (shown(settings)) {
        settings->showSettings(c);
    }
    unload();
}
